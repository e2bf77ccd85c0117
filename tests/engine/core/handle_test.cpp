// Handles: ids in creation order over reused slots, clones repointed at any base offset,
// declared-only targets, and the assert on reading a dead handle.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "tests/engine/core/assert_thrower.h"

using namespace eng;

namespace {

// Only declared until the end of the file: a Handle to it is stored, copied and compared.
class Later;
struct HoldsLater {
  Handle<Later> later;
};

// A second polymorphic base first, so the component's address is not its Object's address.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 0;
};
class Mixed : public Tagged, public Behaviour {
  ENG_COMPONENT(Mixed)
 public:
  int value = 0;
};

class Holder : public Behaviour {
  ENG_COMPONENT(Holder)
 public:
  Handle<Mixed> mixed;
};

class HandleTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

TEST_F(HandleTest, ADestroyedObjectStaysDeadWhenItsSlotIsReused) {
  GameObject* a = GameObject::Create("A");
  const ObjectId oldId = a->GetInstanceId();
  Handle<GameObject> ha(a);
  Destroy(a);
  Engine::Tick(0.0f);
  ASSERT_FALSE(Object::IsLive(oldId));

  // Objects made now take the freed slots; none of them answers to the old id.
  std::vector<GameObject*> made;
  for (int i = 0; i < 4; ++i) made.push_back(GameObject::Create("B"));
  EXPECT_FALSE(ha);
  EXPECT_EQ(Object::FindById(oldId), nullptr);
  ObjectId previous = oldId;
  for (GameObject* b : made) {
    EXPECT_GT(b->GetInstanceId(), previous) << "ids follow creation order";
    EXPECT_EQ(Object::FindById(b->GetInstanceId()), b);
    previous = b->GetInstanceId();
  }
  EXPECT_FALSE(Object::IsLive(0));
  EXPECT_EQ(Object::FindById(0), nullptr);
}

TEST_F(HandleTest, InstantiateRepointsAHandleWhoseTargetIsNotAtItsObjectsAddress) {
  Resources::Register("things/mixed", [](GameObject& root) {
    auto* m = root.CreateChild("Part")->AddComponent<Mixed>();
    m->value = 5;
    root.AddComponent<Holder>()->mixed = m;
  });
  GameObject* tpl = Resources::Load("things/mixed");
  ASSERT_NE(tpl, nullptr);
  GameObject* copy = Instantiate(tpl);
  Mixed* part = copy->transform()->Find("Part")->gameObject()->GetComponent<Mixed>();
  ASSERT_NE(part, nullptr);
  Holder* holder = copy->GetComponent<Holder>();
  ASSERT_NE(static_cast<void*>(part), static_cast<void*>(static_cast<Object*>(part)));
  EXPECT_EQ(holder->mixed.Get(), part);
  EXPECT_EQ((*holder->mixed).value, 5);
  EXPECT_EQ(tpl->GetComponent<Holder>()->mixed->value, 5) << "the template keeps its own";
  EXPECT_NE(tpl->GetComponent<Holder>()->mixed.Get(), part);
}

TEST_F(HandleTest, ReadingADeadHandleAsserts) {
  GameObject* go = GameObject::Create("A");
  Handle<GameObject> h(go);
  EXPECT_EQ(&*h, go);
  Destroy(go);
  Engine::Tick(0.0f);
  test::AssertThrower thrower;
  EXPECT_THROW(*h, test::AssertFailure);
  EXPECT_THROW(*Handle<GameObject>(), test::AssertFailure);
  EXPECT_EQ(h.operator->(), nullptr) << "-> stays a null read, checked by the caller";
}

TEST_F(HandleTest, AHandleToADeclaredOnlyTypeCopiesAndCompares) {
  HoldsLater a, b = a;
  EXPECT_FALSE(a.later);
  EXPECT_TRUE(a.later == b.later);
  b.later.Reset();
  EXPECT_EQ(b.later.Get(), nullptr);
}

class Later : public Behaviour {
  ENG_COMPONENT(Later)
};

}  // namespace
