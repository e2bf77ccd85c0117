/*
 * Drives the engine frame by frame and checks when hooks run, when destroyed objects vanish, and
 * how trees are searched, cloned and moved. Many tests attach a Recorder, whose hooks append to
 * the shared Journal, and compare that list with the exact order expected. They clear it between
 * steps, so each comparison covers one step only. Destroy without a delay takes effect at the end
 * of a frame, so a tick has to come before its result is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "tests/engine/core/hook_recorder.h"
#include "tests/support/fresh_test.h"

using namespace eng;
using test::Journal;
using test::Recorder;

class ObjectTest : public ::test::FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    // The journal outlives a test, so entries of an earlier one would otherwise break the exact
    // comparisons.
    Journal().clear();
  }
};

TEST_F(ObjectTest, HooksRunInOrderAcrossFrames) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  // Both hooks run inside AddComponent, before any frame; Start waits for the first tick.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Journal().clear();
  Engine::Tick(0.02f);  // exactly one physics step
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  Journal().clear();
  Destroy(go);
  EXPECT_TRUE(Journal().empty());  // nothing until the frame ends
  Engine::Tick(0.0f);
  // A doomed object still gets its Update and LateUpdate in its last frame. There is no
  // FixedUpdate because a tick of zero length brings no physics step.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(ObjectTest, AddedToInactiveObjectAwakesOnActivation) {
  GameObject* go = GameObject::Create("A");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  // An inactive object holds back Awake as well, not only OnEnable.
  EXPECT_TRUE(Journal().empty());
  go->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(ObjectTest, ActivationPropagatesThroughTheHierarchyAtOnce) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = parent->CreateChild("C");
  GameObject* grandchild = child->CreateChild("G");
  auto* rc = child->AddComponent<Recorder>();
  rc->label = "c";
  auto* rg = grandchild->AddComponent<Recorder>();
  rg->label = "g";
  Journal().clear();

  parent->SetActive(false);
  EXPECT_FALSE(grandchild->activeInHierarchy());
  EXPECT_TRUE(grandchild->activeSelf());
  // The hooks run within SetActive, parent before child. The grandchild's own flag stays on; only
  // its state in the hierarchy changes.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c.OnDisable", "g.OnDisable"}));
  Journal().clear();

  child->SetActive(false);  // already inactive in hierarchy: no hooks
  // The child's own flag is off by now, so switching the parent back on reaches neither the child
  // nor the grandchild below it.
  parent->SetActive(true);
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(grandchild->activeInHierarchy());
  child->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c.OnEnable", "g.OnEnable"}));

  Journal().clear();
  // Disabling a component leaves its object active, so only this one component gets a hook.
  rg->SetEnabled(false);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"g.OnDisable"}));
  EXPECT_FALSE(rg->isActiveAndEnabled());
}

TEST_F(ObjectTest, ReparentingUnderAnInactiveObjectDisables) {
  GameObject* off = GameObject::Create("Off");
  off->SetActive(false);
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  Journal().clear();
  // No tick is needed: the move itself puts the object under an inactive ancestor and disables it.
  go->transform()->SetParent(off->transform());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(ObjectTest, HandlesReadEmptyAfterTheFrameOfDestroy) {
  GameObject* go = GameObject::Create("A");
  GameObject* child = go->CreateChild("B");
  auto* r = child->AddComponent<Recorder>();
  Handle<GameObject> hgo(go), hchild(child);
  Handle<Recorder> hr(r);
  // Only the root is destroyed here; the child and its component must go with it, which the other
  // two handles show.
  Destroy(go);
  EXPECT_EQ(hgo.Get(), go);  // still there until the frame ends
  Engine::Tick(1 / 60.f);
  EXPECT_FALSE(hgo);
  EXPECT_FALSE(hchild);
  EXPECT_EQ(hr.Get(), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(ObjectTest, DestroyedComponentLeavesItsObject) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  Destroy(r);
  Engine::Tick(1 / 60.f);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(go->transform(), nullptr);
  LogCapture log;
  // A transform cannot be taken from its object alone, so the request is answered with one logged
  // error.
  Destroy(go->transform());
  EXPECT_EQ(log.Count(LogLevel::Error, "transform"), 1);
}

TEST_F(ObjectTest, DelayedDestroyWaitsForGameTime) {
  GameObject* go = GameObject::Create("A");
  Handle<GameObject> h(go);
  Destroy(go, 0.5f);
  // The checks fall at 0.45 s and 0.55 s, three frames either side of the 0.5 s deadline, so
  // rounding in the frame times cannot decide the result.
  Engine::RunSeconds(0.45f);
  EXPECT_TRUE(h);
  Engine::RunSeconds(0.1f);
  EXPECT_FALSE(h);
}

TEST_F(ObjectTest, FindOfTypeIsStableAndSkipsInactive) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  auto* ra = a->AddComponent<Recorder>();
  auto* rb = b->AddComponent<Recorder>();
  EXPECT_EQ(FindObjectOfType<Recorder>(), ra);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
  a->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Recorder>(), rb);
  // With true the search includes inactive objects, and A is found first again as the earlier
  // creation.
  EXPECT_EQ(FindObjectOfType<Recorder>(true), ra);
  EXPECT_EQ(GameObject::Find("A"), nullptr);
  EXPECT_EQ(GameObject::Find("B"), b);
}

// Destroys over several frames, each reaching lower in the lists than the last, then
// creations: hooks and searches keep creation order, and every slot still finds its entry.
TEST_F(ObjectTest, DestroysOverFramesKeepCreationOrder) {
  std::vector<GameObject*> objects;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Recorder>()->label = name;
    objects.push_back(go);
  }
  Engine::Tick(0.0f);
  // Runs one more frame and joins the labels of its Update lines, so "a.Update" adds "a". The dot
  // in the pattern keeps FixedUpdate and LateUpdate out. As this is a real tick, it would also
  // carry out a pending Destroy.
  auto updates = [] {
    Journal().clear();
    Engine::Tick(0.0f);
    std::string order;
    for (const std::string& line : Journal())
      if (line.ends_with(".Update")) order += line.substr(0, line.find('.'));
    return order;
  };
  auto found = [] {
    std::string order;
    for (Recorder* r : FindObjectsOfType<Recorder>()) order += r->label;
    return order;
  };
  Destroy(objects[5]);  // the last
  Engine::Tick(0.0f);   // destroyed at the frame's end
  EXPECT_EQ(updates(), "abcde");
  Destroy(objects[3]);
  Destroy(objects[4]);
  Engine::Tick(0.0f);
  EXPECT_EQ(updates(), "abc");
  Destroy(objects[1]);  // below the earlier holes
  // Created while b is still waiting to be removed. It must come last, giving "acg", and not take
  // over b's place in the order.
  GameObject* g = GameObject::Create("g");
  g->AddComponent<Recorder>()->label = "g";
  Engine::Tick(0.0f);
  EXPECT_EQ(updates(), "acg");
  EXPECT_EQ(found(), "acg");
  EXPECT_EQ(FindObjectOfType<Recorder>()->label, "a");
  // Every survivor can still be taken out by its slot.
  Destroy(objects[0]);
  // The first and the last entry leave in the same frame, so the one in the middle has to stay
  // reachable.
  Destroy(g);
  Engine::Tick(0.0f);
  EXPECT_EQ(updates(), "c");
  EXPECT_EQ(found(), "c");
  EXPECT_EQ(GameObject::Find("c"), objects[2]);
  EXPECT_EQ(GameObject::Find("g"), nullptr);
}

// Holds one reference of each kind a clone must treat differently: an object and a component
// inside the tree, an object outside it, and a plain value.
class Pointer : public Behaviour {
  ENG_COMPONENT(Pointer)
 public:
  Handle<GameObject> target;
  Handle<Recorder> recorder;
  Handle<GameObject> outside;
  int value = 0;
};

TEST_F(ObjectTest, InstantiateClonesTreeAndRepointsInnerHandles) {
  GameObject* outside = GameObject::Create("Outside");
  Resources::Register("things/car", [outside](GameObject& root) {
    GameObject* wheel = root.CreateChild("Wheel");
    wheel->transform()->SetLocalPosition({1, 0, 2});
    wheel->tag = "Vehicle";
    auto* p = root.AddComponent<Pointer>();
    p->target = wheel;
    p->recorder = wheel->AddComponent<Recorder>();
    p->outside = outside;
    p->value = 7;
  });
  GameObject* tpl = Resources::Load("things/car");
  ASSERT_NE(tpl, nullptr);
  // The template takes its name from the last part of its path.
  EXPECT_EQ(tpl->name, "car");
  EXPECT_TRUE(Journal().empty()) << "templates run no hooks";
  EXPECT_EQ(FindObjectOfType<Pointer>(), nullptr) << "templates are not found";

  GameObject* copy = Instantiate(tpl, Vector3(10, 0, 0), Identity());
  auto* p = copy->GetComponent<Pointer>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->value, 7);
  GameObject* wheel = copy->transform()->Find("Wheel")->gameObject();
  EXPECT_EQ(p->target.Get(), wheel);
  EXPECT_EQ(p->recorder.Get(), wheel->GetComponent<Recorder>());
  EXPECT_EQ(p->outside.Get(), outside) << "references outside the tree stay";
  EXPECT_EQ(wheel->tag, "Vehicle");
  // The copy's root at 10 plus the wheel's local 1.
  EXPECT_FLOAT_EQ(wheel->transform()->position().x, 11.0f);
  // Only two entries, both from the copy's recorder; the template's own one has stayed silent.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  EXPECT_EQ(Resources::Load("things/none"), nullptr);
}

TEST_F(ObjectTest, SiblingOrderAndWorldPoseOnReparent) {
  GameObject* parent = GameObject::Create("P");
  parent->transform()->SetPosition({5, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* a = parent->CreateChild("a");
  GameObject* b = parent->CreateChild("b");
  // Moving b to the front pushes a, made first, to index 1.
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(parent->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);

  GameObject* loose = GameObject::Create("L");
  loose->transform()->SetPosition({7, 1, 0});
  // True keeps the world pose, so the local values are recalculated: (7 - 5) / 2 gives x = 1, and
  // a world scale of 1 under a parent of 2 needs a local scale of 0.5.
  loose->transform()->SetParent(parent->transform(), true);
  EXPECT_NEAR(loose->transform()->position().x, 7, 1e-5);
  EXPECT_NEAR(loose->transform()->localPosition().x, 1, 1e-5);
  EXPECT_NEAR(loose->transform()->lossyScale().y, 1, 1e-5);
  GameObject* kept = GameObject::Create("K");
  kept->transform()->SetLocalPosition({1, 0, 0});
  // False keeps the local values, so the object jumps in the world, from x = 1 to 7.
  kept->transform()->SetParent(parent->transform(), false);
  EXPECT_NEAR(kept->transform()->position().x, 7, 1e-5);  // 5 + 2 * 1
}
