// The editor in the window, driven headless: pointer picking, the panel's buttons, the keys,
// the camera, and a drive from the editor and back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "game/editor/curve_pick.h"
#include "game/editor/editor_handles.h"
#include "game/editor/editor_scene.h"
#include "game/editor/editor_session.h"
#include "game/flow/game_manager.h"
#include "game/flow/splash_manager.h"
#include "game/track/racetrack_curve.h"
#include "tests/game/game_fixture.h"
#include "tests/support/source_dir.h"

namespace {

using eng::Vector2;
using eng::Vector3;
using game::EditorSession;

// Runs the editor scene as a player would reach it, through the splash scene, and works it with
// queued pointer, key and scroll input. Each test edits its own copy of level 7, and what it did
// is read from the EditorSession.
class EditorWindowTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    eng::Log::SetEcho(false);
    eng::ui::Install(true);
    eng::Physics::Install();
    dir = std::filesystem::temp_directory_path() /
          ("stuntway_editor_window_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = dir / "level_07.json";
    std::filesystem::copy_file(test::SourceDir() + "/content/levels/level_07.json", file);
    // The scene is registered with its file first and then named as the splash's start scene. Both
    // must be in place before the splash loads, since the splash moves on to that scene by itself.
    game::RegisterEditorScene(file.string());
    game::SplashManager::StartScene = game::EditorSceneName;
    eng::SceneManager::LoadScene(game::SplashSceneName);
    RunUntilScene(game::EditorSceneName);
    Frames(1);
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // Session() without a null check.
    ASSERT_NE(Session(), nullptr) << game::EditorOpenError();
  }
  void TearDown() override {
    GameFixture::TearDown();
    std::filesystem::remove_all(dir);
  }

  static EditorSession* Session() { return EditorSession::Instance(); }
  // Needs a selected curve, as the pointer is not checked.
  static game::RacetrackCurve& Selected() { return *Session()->SelectedCurve(); }
  static void Frames(int n) { eng::Engine::RunFrames(n); }

  /// A tap: down, then up a frame later, at a screen point (origin bottom-left).
  static void Tap(Vector2 p, int pointer = 0) {
    eng::Input::QueuePointerDown(pointer, p);
    // Down and up are handled in separate frames, so the press is seen before it ends.
    Frames(1);
    eng::Input::QueuePointerUp(pointer, p);
    Frames(1);
  }
  static void Drag(Vector2 from, Vector2 by, int pointer) {
    eng::Input::QueuePointerDown(pointer, from);
    Frames(1);
    // The pointer travels in four equal steps, one a frame: a drag by 120 passes 30, 60 and 90.
    // The editor sees a movement and not a single jump.
    for (int i = 1; i <= 4; ++i) {
      eng::Input::QueuePointerMove(pointer, from + by * (i / 4.0f));
      Frames(1);
    }
    eng::Input::QueuePointerUp(pointer, from + by);
    Frames(1);
  }
  static void Press(const std::string& button) {
    Vector2 p;
    std::string why;
    // A failure here leaves only this helper, so the test itself goes on without the press.
    ASSERT_TRUE(eng::ui::ScreenPointOf(eng::GameObject::Find(button), p, &why)) << button << why;
    Tap(p);
  }
  static void Key(eng::KeyCode key, bool ctrl = false) {
    // Control goes down before the key and comes up after it, so the shortcut is complete in the
    // frame that handles the key.
    if (ctrl) eng::Input::QueueKey(eng::KeyCode::LeftControl, true);
    eng::Input::QueueKey(key, true);
    Frames(1);
    eng::Input::QueueKey(key, false);
    if (ctrl) eng::Input::QueueKey(eng::KeyCode::LeftControl, false);
    Frames(1);
  }
  /// Where the middle of curve `index` is on screen (origin bottom-left); false when it is off
  /// screen or under the panel.
  static bool OnScreen(int index, Vector2& out) {
    const std::vector<game::CurvePath>& paths = Session()->Paths();
    const std::vector<Vector3>& pts = paths[index].Points;
    if (pts.empty()) return false;
    const Vector2 size = eng::Screen::size();
    const Vector3 s = eng::Camera::main()->WorldToScreenPoint(pts[pts.size() / 2], size);
    // The camera counts y from the top, while pointer positions count it from the bottom.
    out = {s.x, size.y - s.y};
    // A point behind the camera can also project into the window, so depth is checked as well. The
    // raycast leaves out points where the interface would take the tap.
    return s.z > 0 && out.x > 0 && out.y > 0 && out.x < size.x && out.y < size.y &&
           !eng::ui::Raycast(out);
  }
  static std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir, file;
};

TEST_F(EditorWindowTest, ClickingACurveSelectsItAndClickingNothingKeepsTheSelection) {
  const int curves = static_cast<int>(Session()->Editor().Curves().size());
  int clicked = 0;
  // The index changes from one tap to the next, so a tap that selected nothing would leave the
  // wrong curve selected and fail.
  for (int i = curves - 1; i >= 0; --i) {
    Vector2 p;
    if (!OnScreen(i, p)) continue;
    Tap(p);
    EXPECT_EQ(Session()->SelectedCurveIndex(), i) << "curve " << i << " at " << p.x << "," << p.y;
    ++clicked;
  }
  // Curves that cannot be tapped are skipped above, so without this the test could pass having
  // clicked none.
  EXPECT_GE(clicked, curves / 2) << "the opening view shows most of the track";
  const int before = Session()->SelectedCurveIndex();
  Tap({5, 5});  // empty ground in a corner
  EXPECT_EQ(Session()->SelectedCurveIndex(), before);
}

TEST_F(EditorWindowTest, PanelButtonsEditTheSelectedCurveAndUndoRedoRestoreTheFileText) {
  const std::string original = Session()->Editor().Text();
  Key(eng::KeyCode::Tab);
  ASSERT_EQ(Session()->SelectedCurveIndex(), 1);
  const float length = Selected().Length;
  Press("EditLengthPlus");
  EXPECT_FLOAT_EQ(Selected().Length, length + 5);
  char shown[32];
  // The label shows one decimal, so a length of 25 must read 25.0.
  std::snprintf(shown, sizeof shown, "%.1f", length + 5);
  EXPECT_EQ(eng::GameObject::Find("TxtLength")->GetComponent<eng::ui::Text>()->text, shown);
  const float turn = Selected().Angles.y;
  Press("EditAngleYMinus");
  EXPECT_FLOAT_EQ(Selected().Angles.y, turn - 5);
  EXPECT_TRUE(Session()->Editor().Modified());

  // The two edits come back in reverse order, the angle by the button and then the length by
  // Ctrl+Z, which shows that both ways share one history.
  Press("EditUndo");
  EXPECT_FLOAT_EQ(Selected().Angles.y, turn);
  Key(eng::KeyCode::Z, true);
  EXPECT_FLOAT_EQ(Selected().Length, length);
  EXPECT_EQ(Session()->Editor().Text(), original);
  // Undoing back to the opened text also clears the modified mark, although the history has been
  // used.
  EXPECT_FALSE(Session()->Editor().Modified());
  EXPECT_NE(Session()->Status().find("undo"), std::string::npos) << Session()->Status();

  // Only one of the two undone edits is redone, the length, so the saved file must differ from the
  // original.
  Key(eng::KeyCode::Y, true);
  EXPECT_FLOAT_EQ(Selected().Length, length + 5);
  Key(eng::KeyCode::S, true);
  EXPECT_EQ(Slurp(file), Session()->Editor().Text());
  EXPECT_NE(Slurp(file), original);
}

TEST_F(EditorWindowTest, CurveAndObjectButtons) {
  const size_t curves = Session()->Editor().Curves().size();
  Press("EditInsertCurve");
  EXPECT_EQ(Session()->Editor().Curves().size(), curves + 1);
  EXPECT_EQ(Session()->SelectedCurveIndex(), 1) << "the new curve is selected";
  // Deletes the curve just inserted, because the insertion selected it.
  Press("EditDeleteCurve");
  EXPECT_EQ(Session()->Editor().Curves().size(), curves);

  const bool jump = Selected().IsJump;
  Press("EditJump");
  EXPECT_NE(Selected().IsJump, jump);
  const std::string tpl = Selected().Template;
  Press("EditTemplateNext");
  EXPECT_NE(Selected().Template, tpl);

  const size_t objects = Session()->Editor().Objects().size();
  Press("EditAddObject");
  ASSERT_EQ(Session()->Editor().Objects().size(), objects + 1);
  game::LevelEditObject* added = Session()->SelectedObject();
  // Stops the test here if nothing is selected, since the pointer is used on the next line.
  ASSERT_NE(added, nullptr);
  const float distance = added->Desc.Distance;
  Press("EditDistancePlus");
  Press("EditOffsetMinus");
  // The object is asked for again instead of read through `added`, so the check does not depend on
  // that pointer outliving the edits.
  EXPECT_FLOAT_EQ(Session()->SelectedObject()->Desc.Distance, distance + 5);
  EXPECT_FLOAT_EQ(Session()->SelectedObject()->Desc.Offset, -0.5f);
  Press("EditDeleteObject");
  EXPECT_EQ(Session()->Editor().Objects().size(), objects);
}

TEST_F(EditorWindowTest, DragsOrbitAndPanTheWheelZoomsAndNoneOfThemSelects) {
  // A copy, so the later comparisons are not made against a view that has moved along.
  const game::EditorView start = Session()->View;
  const int selected = Session()->SelectedCurveIndex();
  Drag({300, 500}, {120, 0}, eng::kMouseLeft);
  EXPECT_NE(Session()->View.Yaw, start.Yaw);
  // Orbiting turns the view around its target, which must stay exactly where it was. The right
  // button below moves the target itself.
  EXPECT_EQ(Session()->View.Target, start.Target);
  const Vector3 target = Session()->View.Target;
  Drag({300, 500}, {0, 80}, eng::kMouseRight);
  EXPECT_NE(Session()->View.Target, target);
  const float distance = Session()->View.Distance;
  eng::Input::QueueScroll(2);
  Frames(1);
  EXPECT_LT(Session()->View.Distance, distance);
  // A press that moves is not a tap, so neither drag may change the selection, whatever lies under
  // the pointer.
  EXPECT_EQ(Session()->SelectedCurveIndex(), selected);
  // The camera follows the view.
  Frames(1);
  // The eye position is worked out from the view's own values, and the camera has to be there a
  // frame later.
  EXPECT_LT(eng::Distance(eng::Camera::main()->transform()->position(), Session()->View.Eye()),
            1e-3f);
}

TEST_F(EditorWindowTest, PlayFromHereDrivesFromTheCurveAndEscapeComesBackWithHistoryAndView) {
  Key(eng::KeyCode::Tab);
  Key(eng::KeyCode::Tab);
  // Leaves one unsaved edit, and the zoom below changes the view, so there is something to lose on
  // the way to the game and back.
  Press("EditLengthPlus");
  Session()->View.Zoom(1);
  const game::EditorView view = Session()->View;
  // Taken after the length edit, so it is the start of the curve as the game will build it.
  const Vector3 curveStart = Session()->Paths()[2].Points.front();

  Press("EditPlay");
  Frames(2);
  // Stops here if the game did not start, as the lines below use objects of the main scene.
  ASSERT_EQ(eng::SceneManager::GetActiveScene().name, game::MainSceneName);
  EXPECT_TRUE(Session()->Playing());
  EXPECT_EQ(eng::GameObject::Find("EditedLevel"), nullptr) << "the edited level is hidden";
  eng::Transform* car = game::GameManager::Instance()->SpawnedCarTransform();
  ASSERT_NE(car, nullptr);
  // The car need not stand exactly on the curve's first point, only within 4 units of it.
  EXPECT_LT(eng::Distance(car->position(), curveStart), 4.0f);

  Key(eng::KeyCode::Escape);
  Frames(1);
  ASSERT_EQ(eng::SceneManager::GetActiveScene().name, game::EditorSceneName);
  EXPECT_FALSE(Session()->Playing());
  EXPECT_NE(eng::GameObject::Find("EditedLevel"), nullptr);
  EXPECT_EQ(Session()->SelectedCurveIndex(), 2);
  // Exact equality is right here: the view is kept through the drive and not computed again.
  EXPECT_EQ(Session()->View.Distance, view.Distance);
  EXPECT_EQ(Session()->View.Target, view.Target);
  ASSERT_TRUE(Session()->Editor().CanUndo());
  const float length = Selected().Length;
  Press("EditUndo");
  EXPECT_FLOAT_EQ(Selected().Length, length - 5);
  // The length change was the only edit, so undoing it returns the level to the text that was
  // opened, even after the drive.
  EXPECT_FALSE(Session()->Editor().Modified());
}

TEST_F(EditorWindowTest, DraggingTheHandlesLengthensAndTurnsTheCurveInOneUndoStepEach) {
  Key(eng::KeyCode::Tab);
  Key(eng::KeyCode::Tab);
  // Lets the handles move to the newly selected curve before they are looked up.
  Frames(1);
  const float length = Selected().Length, turn = Selected().Angles.y;
  Vector2 lengthAt, turnAt, along, right;
  ASSERT_TRUE(game::EditorHandles::Place(lengthAt, turnAt, along, right));
  Vector2 p;
  std::string why;
  ASSERT_TRUE(eng::ui::ScreenPointOf(eng::GameObject::Find("HandleLength"), p, &why)) << why;
  EXPECT_LT(eng::Magnitude(Vector3(p - lengthAt, 0)), 1.0f) << "the handle sits where Place says";
  // `along` is the screen distance for one unit of length, so ten times it adds 10. The drag's
  // four moves must end up as one undo step, which the undos at the end check.
  Drag(p, along * 10.0f, 0);
  EXPECT_FLOAT_EQ(Selected().Length, length + 10);
  EXPECT_FLOAT_EQ(Selected().Angles.y, turn);

  Frames(1);
  // The longer curve ends somewhere else, so the handle positions and directions from before no
  // longer hold.
  ASSERT_TRUE(game::EditorHandles::Place(lengthAt, turnAt, along, right));
  ASSERT_TRUE(eng::ui::ScreenPointOf(eng::GameObject::Find("HandleTurn"), p, &why)) << why;
  // `right` serves only as a direction, so it is normalised first. At 4 pixels a degree, 80 pixels
  // turn the curve by 20.
  Drag(p, eng::Normalized(Vector3(right, 0)) * 80.0f, 0);  // 80 px to the right: 20 degrees
  EXPECT_FLOAT_EQ(Selected().Angles.y, turn + 20);

  Press("EditUndo");
  EXPECT_FLOAT_EQ(Selected().Angles.y, turn);
  // The first undo takes back the whole turn and leaves the length alone, so the two drags were
  // stored separately.
  EXPECT_FLOAT_EQ(Selected().Length, length + 10);
  Press("EditUndo");
  EXPECT_FLOAT_EQ(Selected().Length, length);
}

TEST(CurvePick, NearestPointToTheRayWithinItsToleranceInFrontOfTheCamera) {
  std::vector<game::CurvePath> paths(3);
  paths[0].Points = {{0, 0, 10}, {1, 0, 10}};
  paths[1].Points = {{0, 3, 10}};
  paths[2].Points = {{0, 0, -10}};  // behind
  // The second ray passes about 0.39 from the point at height 3 and about 2.5 from curve 0, so it
  // picks curve 1. The last ray points steeply down, passes about 7 from the nearest point and
  // picks nothing.
  struct Case {
    Vector3 direction;
    int expected;
  } cases[] = {{{0, 0, 1}, 0}, {eng::Normalized(Vector3(0, 2.6f, 10)), 1},
               {{0, 0, -1}, 2}, {eng::Normalized(Vector3(0, -10, 10)), -1}};
  for (const Case& c : cases)
    EXPECT_EQ(game::PickCurve(paths, Vector3(0), c.direction), c.expected)
        << c.direction.x << "," << c.direction.y << "," << c.direction.z;
  // With the third curve gone, the other points lie behind the eye for this ray. Curve 0 is still
  // on the ray's line extended backwards, so a test of distance alone would wrongly pick it.
  paths.pop_back();
  EXPECT_EQ(game::PickCurve(paths, Vector3(0), {0, 0, -1}), -1) << "nothing behind the eye";
}

TEST(EditorSession, LevelNumberComesFromTheFileName) {
  EXPECT_EQ(EditorSession::LevelNumberOf("content/levels/level_07.json"), 7);
  EXPECT_EQ(EditorSession::LevelNumberOf("/x/level_60.json"), 60);
  // A number outside the range of levels gives 1, the same as a name without a number.
  EXPECT_EQ(EditorSession::LevelNumberOf("/x/level_99.json"), 1);
  EXPECT_EQ(EditorSession::LevelNumberOf("/x/mine.json"), 1);
}

}  // namespace
