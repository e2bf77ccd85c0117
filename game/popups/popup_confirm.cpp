/*
 * Fills and opens a yes/no dialog, keeps the two callbacks until a button is clicked, then runs
 * the matching one and closes. Show returns the dialog so that the Hide and Edit methods can be
 * chained after it; called before it, their changes would be reset.
 */
#include "game/popups/popup_confirm.h"

namespace game {

namespace {
void SetText(const eng::Handle<eng::ui::Text>& label, const std::string& text) {
  if (eng::ui::Text* t = label.Get()) t->text = text;
}
void Activate(const eng::Handle<eng::GameObject>& h, bool on) {
  if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
}  // namespace

PopupConfirm* PopupConfirm::Show(const std::string& title, const std::string& text,
                                 std::function<void()> yes, std::function<void()> no) {
  if (game::PopupBase* base = PopupBase.Get()) base->Show();
  SetText(TxtMessage, text);
  SetText(TxtTitle, title);
  // Buttons and captions go back to their standard state, since an earlier use may have hidden or
  // renamed them.
  Activate(ButtonYes, true);
  Activate(ButtonNo, true);
  SetText(TxtNo, "No");
  SetText(TxtYes, "Yes");
  // An empty callback leaves the stored one in place; Hide clears both.
  if (yes) YesCallback = std::move(yes);
  if (no) NoCallback = std::move(no);
  return this;
}

PopupConfirm* PopupConfirm::HideYes() {
  Activate(ButtonYes, false);
  return this;
}

PopupConfirm* PopupConfirm::HideNo() {
  Activate(ButtonNo, false);
  return this;
}

PopupConfirm* PopupConfirm::EditTextYes(const std::string& text) {
  SetText(TxtYes, text);
  return this;
}

PopupConfirm* PopupConfirm::EditTextNo(const std::string& text) {
  SetText(TxtNo, text);
  return this;
}

void PopupConfirm::OnClickYes() {
  // A copy: the callback may replace the stored one while it runs.
  if (auto yes = YesCallback) yes();
  Hide();
}

void PopupConfirm::OnClickNo() {
  if (auto no = NoCallback) no();
  Hide();
}

void PopupConfirm::Hide() {
  YesCallback = nullptr;
  NoCallback = nullptr;
  // Exit closes at once, without the leave animation.
  if (game::PopupBase* base = PopupBase.Get()) base->Exit();
}

}  // namespace game
