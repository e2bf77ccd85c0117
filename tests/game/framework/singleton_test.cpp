/*
 * Checks how a scene singleton is found, when one is created, and what happens across scene loads
 * or with several or inactive ones. A small component stands in for real managers, and object
 * names tell a found instance from a created one, as created ones carry the "(singleton)" prefix.
 * The later tests cover the pose that a component remembers and the naming and placing of template
 * copies.
 */
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "game/framework/mono_base.h"
#include "game/framework/singleton_game.h"
#include "game/framework/tags.h"
#include "game/framework/template_utils.h"
#include "tests/game/game_fixture.h"

namespace {
class Director : public Tamsel::SingletonGame<Director> {
  ENG_COMPONENT(Director)
 public:
  // Set to 1 by the test scene and 0 otherwise, so it shows where an instance came from.
  int value = 0;
};

class SingletonTest : public test::GameFixture {};
}  // namespace

TEST_F(SingletonTest, MadeOnceWhenAbsentAndNamedAfterTheType) {
  Director* a = Director::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject()->name, "(singleton) Director");
  EXPECT_EQ(Director::Instance(), a);
  EXPECT_EQ(eng::FindObjectsOfType<Director>().size(), 1u);
}

TEST_F(SingletonTest, FoundAgainAfterASceneLoad) {
  eng::SceneManager::Register("S", 5, [] { eng::GameObject::Create("D")->AddComponent<Director>()->value = 1; });
  eng::SceneManager::LoadScene("S");
  Director* first = Director::Instance();
  ASSERT_EQ(first->value, 1);
  // The first load's instance is tracked by handle, because comparing addresses would prove
  // little: new memory may reuse an old address.
  eng::Handle<Director> old(first);
  eng::SceneManager::LoadScene("S");
  Director* second = Director::Instance();
  EXPECT_FALSE(old);
  ASSERT_NE(second, nullptr);
  // The name "D" shows that the scene's own object was found again and not a new one created in
  // its place.
  EXPECT_EQ(second->gameObject()->name, "D");
}

TEST_F(SingletonTest, WithTwoPresentTheFirstIsUsedAndNoneDestroyed) {
  Director* a = eng::GameObject::Create("A")->AddComponent<Director>();
  eng::GameObject::Create("B")->AddComponent<Director>();
  EXPECT_EQ(Director::Instance(), a);
  EXPECT_EQ(Director::Instance(), a);
  // A frame is run so that a destroy put off until the end of a frame would also show in the
  // count.
  eng::Engine::Tick(1 / 60.f);
  EXPECT_EQ(eng::FindObjectsOfType<Director>().size(), 2u);
}

TEST_F(SingletonTest, AnInactiveOneIsNotFound) {
  eng::GameObject* off = eng::GameObject::Create("Off");
  off->AddComponent<Director>();
  off->SetActive(false);
  Director* made = Director::Instance();
  // An inactive instance does not block creation, so two Directors exist after this call.
  EXPECT_NE(made->gameObject(), off);
  EXPECT_EQ(made->gameObject()->name, "(singleton) Director");
}

TEST_F(SingletonTest, MonoBaseReturnsToItsCreationPose) {
  eng::GameObject* parent = eng::GameObject::Create("P");
  parent->transform()->SetPosition({10, 0, 0});
  eng::GameObject* go = parent->CreateChild("C");
  go->transform()->SetLocalPosition({1, 2, 3});
  go->transform()->SetLocalScale({2, 2, 2});
  // The pose is remembered when the component is added, so position and scale have to be set
  // before this line. Every reset below returns to those values.
  auto* m = go->AddComponent<Director>();
  EXPECT_EQ(m->trans, go->transform());
  go->transform()->SetPosition({0, 0, 0});
  go->transform()->SetLocalScale({5, 5, 5});
  m->ResetPositionToBegin();
  // The parent is at x = 10 and the child at local x = 1, so the remembered world position is 11.
  EXPECT_FLOAT_EQ(go->transform()->position().x, 11);
  go->transform()->SetLocalPosition({0, 0, 0});
  m->ResetLocalPositionToBegin();
  EXPECT_FLOAT_EQ(go->transform()->localPosition().z, 3);
  m->ResetScale();
  EXPECT_FLOAT_EQ(go->transform()->localScale().y, 2);
  m->SetActive(false);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(SingletonTest, TemplateCopiesAreNamedAfterTheLastPathPart) {
  eng::GameObject* level = Tamsel::TemplateUtils::LoadTemplate("Level_3", true, nullptr);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->name, "Level_3");
  EXPECT_EQ(level->transform()->parent(), nullptr);
  EXPECT_TRUE(level->activeSelf());
  // The arguments after the path are the active state, parent, scale and position. This copy
  // starts inactive, so the engine's lookups for active objects would pass it over.
  eng::GameObject* car = Tamsel::TemplateUtils::LoadTemplate("cars/car_4", false, level->transform(), 2.0f, {1, 2, 3});
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name, "car_4");
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(car->transform()->parent(), level->transform());
  EXPECT_FLOAT_EQ(car->transform()->localScale().x, 2);
  EXPECT_FLOAT_EQ(car->transform()->position().z, 3);
  // An unknown path gives null and no empty object, so callers have to check the result.
  EXPECT_EQ(Tamsel::TemplateUtils::LoadTemplate("Level_99", true, nullptr), nullptr);
  // Empty parts are ignored, so neither the double slash nor the trailing one yields an empty
  // name.
  EXPECT_EQ(Tamsel::TemplateUtils::CopyName("a//b/c/"), "c");
}

TEST(TagsTest, CoinsArePlural) {
  // Compares the characters and not the pointers. The constant's name is singular but its text is
  // plural, so a tag typed by hand from the name would not match.
  EXPECT_STREQ(game::Tags::Coin, "Coins");
  EXPECT_STRNE(game::Tags::Coin, "Coin");
}
