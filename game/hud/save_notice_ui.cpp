/*
 * Builds a dark red banner with a title and a reason line, and shows it for a limited time once
 * the key-value store reports a problem. Refresh runs at the end of Build and then on each Update.
 * It keeps the time of the first sighting in a static, so a banner built later for another canvas
 * continues the same countdown instead of starting a new one.
 */
#include "game/hud/save_notice_ui.h"

#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"

namespace game {

namespace {
// Pins `go` at the top centre of its parent, `down` units below the top edge.
void AtTop(eng::GameObject* go, float down) {
  auto* rt = go->GetComponent<eng::ui::RectTransform>();
  rt->SetAnchors({0.5f, 1}, {0.5f, 1});
  rt->pivot = {0.5f, 1};
  rt->SetAnchoredPosition({0, -down});
}

eng::ui::Text* WhiteText(eng::GameObject* parent, std::string name, std::string text,
                         float fontSize, float down) {
  eng::ui::Text* t = eng::ui::CreateText(parent, std::move(name), std::move(text), {1260, 60}, fontSize);
  t->color = eng::Vector4(1, 1, 1, 1);
  AtTop(t->gameObject(), down);
  return t;
}
}  // namespace

SaveNoticeUI* SaveNoticeUI::Build(eng::GameObject* canvas) {
  eng::ui::Image* banner = eng::ui::CreateImage(canvas, "SaveNotice", {1300, 150}, "bar_bg");
  banner->type = eng::ui::ImageType::Sliced;
  banner->sprite.border = eng::Vector4(24);
  banner->color = {0.55f, 0.1f, 0.08f, 0.92f};
  AtTop(banner->gameObject(), 20);
  WhiteText(banner->gameObject(), "TxtTitle", Title, 52, 10);
  eng::ui::Text* reason = WhiteText(banner->gameObject(), "TxtReason", "", 36, 80);
  banner->gameObject()->SetActive(false);

  auto* notice = canvas->AddComponent<SaveNoticeUI>();
  notice->Banner = banner->gameObject();
  notice->TxtReason = reason;
  // Run at once, so a banner built in the middle of the countdown is visible without waiting for
  // the next Update.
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
    // These two share the general text below, so the function returns a usable line for any value.
    case Problem::Unavailable:
    case Problem::None:
      break;
  }
  return "The save file cannot be opened: your changes last until the game closes.";
}

void SaveNoticeUI::Refresh() {
  eng::KeyValueStore::Problem problem = eng::KeyValueStore::Main().GetProblem();
  // Unscaled time keeps the countdown running while the game's time scale is zero.
  float now = eng::Time::unscaledTime();
  if (_shownAt < 0 && problem != eng::KeyValueStore::Problem::None) {
    _shownAt = now;
    eng::Trace::Emit("save_notice", {{"title", Title}, {"text", ReasonText(problem)}});
  }
  // A problem first seen at 10.0 s keeps the banner up until just before 16.0 s; after that
  // _shownAt stays set, so it does not come back.
  bool visible = _shownAt >= 0 && now - _shownAt < ShowSeconds;
  if (eng::ui::Text* reason = TxtReason.Get(); reason && visible) reason->text = ReasonText(problem);
  if (eng::GameObject* banner = Banner.Get(); banner && banner->activeSelf() != visible)
    banner->SetActive(visible);
}

}  // namespace game
