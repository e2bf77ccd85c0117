/*
 * Puts a hidden banner on a canvas and shows it once, for ShowSeconds, when the main key-value
 * store reports a problem. Build creates the banner, hands it and the reason label to the
 * component and runs the first Refresh. Refresh asks the store again on each call, while _shownAt
 * keeps the moment the notice began, so later calls neither restart it nor trace it twice.
 */
#include "game/ui/save_notice_ui.h"

#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/ui_builder.h"

namespace game {

using namespace ui_builder;

SaveNoticeUI* SaveNoticeUI::Build(eng::GameObject* canvas) {
  eng::ui::Image* banner = Sliced(canvas, "SaveNotice", {1300, 150}, "bar_bg", 24);
  banner->color = {0.55f, 0.1f, 0.08f, 0.92f};
  Anchor(Rect(banner->gameObject()), {0.5f, 1}, {0.5f, 1}, {0, -20});
  eng::ui::Text* title = Label(banner->gameObject(), "TxtTitle", Title, {1260, 70}, 52);
  Anchor(Rect(title->gameObject()), {0.5f, 1}, {0.5f, 1}, {0, -10});
  eng::ui::Text* reason = Label(banner->gameObject(), "TxtReason", "", {1260, 56}, 36);
  Anchor(Rect(reason->gameObject()), {0.5f, 0}, {0.5f, 0}, {0, 14});
  banner->gameObject()->SetActive(false);

  // Sits on the canvas, so switching the banner off leaves this component's own object as it was.
  auto* notice = canvas->AddComponent<SaveNoticeUI>();
  notice->Banner = banner->gameObject();
  notice->TxtReason = reason;
  // Needs Banner and TxtReason set first; a problem that already exists then shows at once.
  notice->Refresh();
  return notice;
}

std::string SaveNoticeUI::ReasonText(eng::KeyValueStore::Problem problem) {
  using Problem = eng::KeyValueStore::Problem;
  switch (problem) {
    case Problem::InUse:
      return "The game is already running: this copy keeps your changes only until it closes.";
    case Problem::ReadOnly:
      return "The save file is read-only: your changes last until the game closes.";
    case Problem::NoSpace:
      return "The device is full: free some space and restart to save again.";
    case Problem::Unavailable:
    case Problem::None:
      // Both leave the switch for the general text below, so the result is never empty.
      break;
  }
  return "The save file cannot be opened: your changes last until the game closes.";
}

void SaveNoticeUI::Refresh() {
  eng::KeyValueStore::Problem problem = eng::KeyValueStore::Main().GetProblem();
  float now = eng::Time::unscaledTime();
  if (_shownAt < 0 && problem != eng::KeyValueStore::Problem::None) {
    _shownAt = now;
    eng::Trace::Emit("save_notice", {{"title", Title}, {"text", ReasonText(problem)}});
  }
  // A negative _shownAt means no problem has been seen yet.
  bool visible = _shownAt >= 0 && now - _shownAt < ShowSeconds;
  if (eng::ui::Text* reason = TxtReason.Get(); reason && visible) reason->text = ReasonText(problem);
  if (eng::GameObject* banner = Banner.Get(); banner && banner->activeSelf() != visible)
    banner->SetActive(visible);
}

}  // namespace game
