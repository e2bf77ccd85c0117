/*
 * Opens and closes a panel with its backdrop, tweening between Stats.From and Stats.To. Show and
 * Hide first kill the panel's running tween, so the latest call wins. The shown flag changes at
 * once, while the objects stay active until a leave animation ends.
 */
#include "game/popups/popup_base.h"

#include "engine/core/trace.h"
#include "engine/tween/tween.h"

namespace game {

namespace {
void Activate(const eng::Handle<eng::Transform>& t, bool on) {
  if (eng::Transform* tr = t.Get()) tr->gameObject()->SetActive(on);
}
}  // namespace

void PopupBase::SetVisible(bool on) {
  Activate(Fade, on);
  Activate(PanelMain, on);
}

void PopupBase::Trace(bool open) const {
  eng::Trace::Emit("popup", {{"name", gameObject()->name}, {"open", open}});
}

void PopupBase::Show() {
  eng::Transform* panel = PanelMain.Get();
  if (panel) eng::Tweens::Kill(panel);  // a leave still running must not close it again
  switch (TweenType) {
    case PopupTweenType::Static:
      SetVisible(true);
      break;
    case PopupTweenType::Position:
      // The start pose is set before activation, so the panel is not seen for a moment at its old
      // place.
      if (panel) panel->SetLocalPosition(Stats.From);
      SetVisible(true);
      if (panel) eng::Tweens::LocalMove(panel, Stats.To, Time).SetEase(Curve).SetSnapping(false);
      break;
    case PopupTweenType::Scale:
      if (panel) panel->SetLocalScale(Stats.From);
      SetVisible(true);
      if (panel) eng::Tweens::Scale(panel, Stats.To, Time).SetEase(Curve);
      break;
  }
  _isShow = true;
  Trace(true);
}

void PopupBase::Hide() {
  _isShow = false;
  Trace(false);
  eng::Transform* panel = PanelMain.Get();
  // With nothing to animate there is no completion to wait for, so both objects are switched off
  // here.
  if (TweenType == PopupTweenType::Static || !panel) {
    SetVisible(false);
    return;
  }
  eng::Tweens::Kill(panel);
  // The tween may outlive this popup, so the callback holds a handle and does nothing once the
  // popup is gone.
  eng::Handle<PopupBase> self(this);
  auto done = [self] {
    if (PopupBase* p = self.Get()) p->SetVisible(false);
  };
  if (TweenType == PopupTweenType::Position)
    eng::Tweens::LocalMove(panel, Stats.From, Time).SetEase(Curve).SetSnapping(false).OnComplete(done);
  else
    eng::Tweens::Scale(panel, Stats.From, Time).SetEase(Curve).OnComplete(done);
}

void PopupBase::Exit() {
  if (eng::Transform* panel = PanelMain.Get()) eng::Tweens::Kill(panel);
  _isShow = false;
  SetVisible(false);
  Trace(false);
}

}  // namespace game
