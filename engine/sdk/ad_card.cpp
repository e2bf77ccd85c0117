/*
 * Builds a full-screen ad card from a canvas, a backdrop, texts and two buttons, and counts it
 * down until it closes. Show creates the card and records it as the current one. Update then
 * spends the remaining time, and Refresh turns it into the countdown text and the choice of
 * button. Close, reached from either button or from Update, removes the card and reports whether
 * the countdown had ended.
 */
#include "engine/sdk/ad_card.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_factory.h"

namespace eng::sdk {

namespace {
Handle<AdCard>& CurrentHandle() {
  static Handle<AdCard> h;
  return h;
}

ui::Button* CardButton(GameObject* parent, const char* name, const char* label, Vector2 size) {
  ui::Button* b = ui::CreateButton(parent, name, size, "");
  b->GetComponent<ui::Image>()->color = Vector4(0.2f, 0.2f, 0.24f, 1);
  auto* rt = b->GetComponent<ui::RectTransform>();
  // Anchor and pivot share the top right corner, so the margin stays 40 units from both edges
  // whatever the button's size.
  rt->SetAnchors({1, 1}, {1, 1});
  rt->pivot = {1, 1};
  rt->SetAnchoredPosition({-40, -40});
  ui::CreateText(b->gameObject(), "Label", label, size, 48);
  return b;
}
}  // namespace

AdCard* AdCard::Show(const std::string& formatLabel, float countdown, bool closeAfterCountdown,
                     ClosedFn closed) {
  ui::Canvas* canvas = ui::CreateCanvas("AdCard", SortingOrder);
  GameObject* root = canvas->gameObject();
  DontDestroyOnLoad(root);

  // The backdrop takes every touch, so nothing under the ad can be pressed.
  ui::Image* back = ui::CreateImage(root, "Backdrop", {0, 0}, "");
  back->GetComponent<ui::RectTransform>()->Stretch();
  back->color = Vector4(0.05f, 0.05f, 0.08f, 0.96f);
  ui::Text* title = ui::CreateText(root, "TxtAdTitle", "Ad", {800, 200}, 160, {0, 200});
  title->color = Vector4(1, 1, 1, 1);
  ui::CreateText(root, "TxtAdFormat", formatLabel, {1200, 90}, 56, {0, 40});
  ui::Text* left = ui::CreateText(root, "TxtCountdown", "", {600, 140}, 110, {0, -140});

  auto* card = root->AddComponent<AdCard>();
  // A negative countdown becomes 0, and such a card counts as watched from the start.
  card->_left = std::max(countdown, 0.0f);
  card->_autoClose = closeAfterCountdown;
  card->_onClosed = std::move(closed);
  card->_countdown = left;
  Handle<AdCard> self(card);
  auto close = [self] {
    if (AdCard* c = self.Get()) c->Close();
  };
  card->_skip = CardButton(root, "ButtonSkipAd", "SKIP", {220, 110})->gameObject();
  card->_skip->GetComponent<ui::Button>()->onClick.AddListener(close);
  card->_close = CardButton(root, "ButtonCloseAd", "X", {130, 130})->gameObject();
  card->_close->GetComponent<ui::Button>()->onClick.AddListener(close);
  card->Refresh();
  CurrentHandle() = card;
  return card;
}

AdCard* AdCard::Current() { return CurrentHandle().Get(); }

void AdCard::Update() {
  if (_closed) return;
  if (_left > 0) {
    _left -= Time::unscaledDeltaTime();
    Refresh();
  }
  if (_left <= 0 && _autoClose) Close();
}

void AdCard::Refresh() {
  const bool watched = Watched();
  // Rounding up keeps the text in step with the buttons: 0.3 seconds left still reads 1, not 0,
  // while skip is offered.
  _countdown->text = watched ? "" : std::to_string(static_cast<int>(std::ceil(_left)));
  _skip->SetActive(!watched);
  _close->SetActive(watched);
}

void AdCard::Close() {
  if (_closed) return;
  _closed = true;
  const bool watched = Watched();
  // The callback is moved out and called last, after the current handle is cleared, so it may show
  // another card.
  ClosedFn done = std::move(_onClosed);
  gameObject()->SetActive(false);
  Destroy(gameObject());
  if (CurrentHandle().Get() == this) CurrentHandle() = Handle<AdCard>();
  if (done) done(watched);
}

}  // namespace eng::sdk
