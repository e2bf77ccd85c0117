/*
 * Scenes are registered as build functions, loaded by name or index, and checked for what is
 * replaced, what survives and when the swap happens. Each build function creates a marker object,
 * and finding that object tells which scene is present. A load called between frames takes effect
 * at once, one called from Update waits for the end of the frame, and a background load moves on
 * as frames run.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/trace.h"
#include "tests/engine/core/hook_recorder.h"
#include "tests/support/fresh_test.h"

using namespace eng;

class SceneTest : public ::test::FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    // The number is the build index, by which LoadScene(1) finds "Second".
    SceneManager::Register("First", 0, [] { GameObject::Create("InFirst"); });
    SceneManager::Register("Second", 1, [] { GameObject::Create("InSecond"); });
  }
};

TEST_F(SceneTest, LoadReplacesObjectsButKeepsPersistentOnes) {
  TraceCapture trace;
  SceneManager::LoadScene("First");
  GameObject* keep = GameObject::Create("Keeper");
  DontDestroyOnLoad(keep);
  // A handle turns false when its object is destroyed, whereas a raw pointer would dangle after
  // the next load.
  Handle<GameObject> first(GameObject::Find("InFirst"));
  ASSERT_TRUE(first);
  SceneManager::LoadScene(1);
  EXPECT_FALSE(first);
  EXPECT_NE(GameObject::Find("InSecond"), nullptr);
  EXPECT_EQ(GameObject::Find("Keeper"), keep);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  auto loads = trace.OfType("scene_loaded");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1]["name"], "Second");
}

TEST_F(SceneTest, LoadDuringAFrameHappensAtItsEnd) {
  SceneManager::LoadScene("First");
  struct Loader : Behaviour {
    ENG_COMPONENT(Loader)
   public:
    bool seenAfter = false;
    void Update() override {
      SceneManager::LoadScene("Second");
      seenAfter = GameObject::Find("InFirst") != nullptr;  // still here
    }
  };
  auto* l = GameObject::Create("L")->AddComponent<Loader>();
  // The loader belongs to the scene being replaced, so `l` must not be used after the tick; the
  // handle can still be asked.
  Handle<Loader> h(l);
  Engine::Tick(1 / 60.f);
  EXPECT_FALSE(h);
  EXPECT_NE(GameObject::Find("InSecond"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadStopsAtNinetyPercentUntilAllowed) {
  SceneManager::LoadScene("First");
  auto op = SceneManager::LoadSceneAsync("Second");
  ASSERT_NE(op, nullptr);
  // With activation held back, the load waits at 0.9 however many frames run, and the old scene
  // stays in place. One frame after permission is given it completes.
  op->allowSceneActivation = false;
  Engine::RunFrames(30);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(GameObject::Find("InFirst"), nullptr);
  op->allowSceneActivation = true;
  Engine::Tick(1 / 60.f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(GameObject::Find("InSecond"), nullptr);
  EXPECT_EQ(GameObject::Find("InFirst"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
  SceneManager::LoadScene("First");
  LogCapture log;
  SceneManager::LoadScene("Nowhere");
  // Indices 0 and 1 are registered, so 7 is unknown. Together with the two unknown names that
  // makes the three errors counted below.
  SceneManager::LoadScene(7);
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
}

TEST_F(SceneTest, UnloadRunsDestroyHooks) {
  SceneManager::LoadScene("First");
  // Drops earlier entries so that the journal holds just this Recorder's hooks. No frame runs
  // between its creation and the load.
  test::Journal().clear();
  GameObject::Create("X")->AddComponent<test::Recorder>();
  SceneManager::LoadScene("Second");
  EXPECT_EQ(test::Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(SceneTest, AwakeDuringABuildSeesEveryObjectOfTheScene) {
  struct Looker : Behaviour {
    ENG_COMPONENT(Looker)
   public:
    bool found = false;
    void Awake() override { found = GameObject::Find("Later") != nullptr; }
  };
  SceneManager::Register("Third", 2, [] {
    // Looker is added before "Later" exists. Its Awake can find that object only if it is put off
    // until the build function has finished.
    GameObject::Create("Early")->AddComponent<Looker>();
    GameObject::Create("Later");
  });
  SceneManager::LoadScene("Third");
  auto* l = FindObjectOfType<Looker>();
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->found);
}
