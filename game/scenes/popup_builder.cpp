// Building the main scene's popups (popup_builder.h) from shared panel parts.
//
// clang-format off
// Index of this file:
// [SECTION] panel parts
// [SECTION] popups
// [SECTION] entry point
// clang-format on
#include "game/scenes/popup_builder.h"

#include <string>

#include "engine/ui/ui_factory.h"
#include "game/popups/button_ui.h"
#include "game/popups/popup_base.h"
#include "game/popups/popup_confirm.h"
#include "game/popups/popup_lose.h"
#include "game/popups/popup_revive.h"
#include "game/popups/popup_win.h"
#include "game/popups/rotate_item.h"
#include "game/popups/tooltip_ui.h"
#include "game/scenes/popup_kit.h"
#include "game/scenes/shop_builder.h"
#include "game/scenes/ui_builder.h"

namespace game {

// [SECTION] panel parts

namespace {

using eng::GameObject;
using eng::Vector2;
using eng::Vector4;
using eng::ui::Button;
using eng::ui::Image;
using eng::ui::Text;
using namespace ui_builder;

using popup_kit::BigButton;
using popup_kit::Effect;
using popup_kit::GoldAmount;
using popup_kit::Header;
using popup_kit::kInk;
using popup_kit::kPopupSortingOrder;
using popup_kit::MakePopup;

// [SECTION] popups

void BuildWin(GameObject* canvas, const std::vector<GameObject*>& hide, GameObject* camera) {
  // MakePopup fills this in through its reference parameter. The parts below are parented to the
  // panel rather than to the root, so they appear and disappear with it.
  GameObject* panel = nullptr;
  PopupBase* base = MakePopup(canvas, "PopupWin", {980, 700}, 0.6f, panel);
  // The component goes on the root, which stays active. On the panel it would start switched off
  // with everything else.
  auto* win = base->gameObject()->AddComponent<PopupWin>();
  win->PopupBase = base;

  Image* rays = eng::ui::CreateImage(panel, "Shine", {760, 760}, "rays", {0, 60});
  rays->color = Vector4(1, 0.93f, 0.55f, 0.9f);
  rays->raycastTarget = false;
  auto* spin = rays->gameObject()->AddComponent<RotateItem>();
  spin->speed = 0.5f;
  Header(panel, "Title", "LEVEL COMPLETE!", 760, 330);
  // i - 1 runs -1, 0, 1, so the stars stand at x -150, 0 and 150. The middle one is larger (150
  // against 115) and 20 higher.
  for (int i = 0; i < 3; ++i) {
    float x = (i - 1) * 150.0f;
    float size = i == 1 ? 150.0f : 115.0f;
    eng::ui::CreateImage(panel, "Star" + std::to_string(i), {size, size}, "star",
                         {x, i == 1 ? 205.0f : 185.0f})
        ->raycastTarget = false;
  }
  Text* caption = Label(panel, "TxtReward", "REWARD", {600, 60}, 44);
  caption->color = kInk;
  Rect(caption->gameObject())->SetAnchoredPosition({0, 95});
  win->TxtGold = GoldAmount(panel, "TxtGold", {0, 15}, 110, 96, kInk);

  // The empty label name makes BigButton skip its own text, because this button needs an icon, a
  // factor and an amount laid out by hand. The handler captures nothing and looks the popup up at
  // the moment of the tap.
  Button* x3 = BigButton(panel, "ButtonX3", {560, 150}, "button_purple", "", "", {0, -150},
                         [] { PopupWin::Instance()->OnClickX3(); });
  eng::ui::CreateImage(x3->gameObject(), "Video", {90, 90}, "video", {-200, 0})->raycastTarget =
      false;
  Text* x3Label = Label(x3->gameObject(), "TxtX3", "x3", {120, 100}, 60);
  Rect(x3Label->gameObject())->SetAnchoredPosition({-100, 0});
  // The amount's row is 70 * 4.5 = 315 wide around x 90, so it runs from -67.5 to 247.5 and stays
  // inside the 560 wide button.
  win->TxtGoldX3 = GoldAmount(x3->gameObject(), "TxtGoldX3", {90, 0}, 70, 60, Vector4(1));
  win->ButtonX3 = x3->gameObject();

  Button* claim = BigButton(panel, "ButtonGold", {380, 110}, "button_green", "Label", "CLAIM",
                            {0, -290}, [] { PopupWin::Instance()->OnClickClaim(); });
  win->ButtonGold = claim->gameObject();
  // Starts hidden, and PopupWin gets the object so that it can be shown later.
  claim->gameObject()->SetActive(false);

  // This button covers y -305 to -175, which overlaps both ButtonX3 (down to -225) and ButtonGold
  // (up from -235). It is meant to stand in their place, not beside them.
  Button* touch = BigButton(panel, "TouchX3", {660, 130}, "button_yellow", "Label",
                            "TOUCH TO CONTINUE", {0, -240},
                            [] { PopupWin::Instance()->OnClickTouchX3(); });
  win->TouchX3 = touch->gameObject();
  touch->gameObject()->SetActive(false);

  for (GameObject* go : hide) win->HideList.emplace_back(go);
  // Positions are local to the camera: one burst to the left, one to the right and one lower and
  // farther away in the middle.
  const eng::Vector3 spots[3] = {{-21, -13, 32}, {21, -13, 32}, {0, -16, 42}};
  const eng::Color colors[3] = {eng::Color(1, 0.35f, 0.2f, 1), eng::Color(0.4f, 1, 0.4f, 1),
                                eng::Color(1, 0.3f, 0.9f, 1)};
  for (int i = 0; i < 3; ++i)
    win->EffectList.emplace_back(
        Effect(camera, "WinFireworks" + std::to_string(i), spots[i], colors[i], false));
  // The colour is unused here, since Effect passes it on for fireworks but not for the gold burst.
  win->EffectGold = Effect(camera, "EffectGold", {0, -4, 14}, eng::Color(1), true);
}

// Fills the lose popup: three empty hearts, a countdown disc and two buttons side by side. It
// takes no camera because it has no particle effects.
void BuildLose(GameObject* canvas, const std::vector<GameObject*>& hide) {
  GameObject* panel = nullptr;
  PopupBase* base = MakePopup(canvas, "PopupLose", {900, 640}, 0.7f, panel);
  auto* lose = base->gameObject()->AddComponent<PopupLose>();
  lose->PopupBase = base;

  Image* title = Sliced(panel, "Title", {720, 140}, "button_red", 30);
  title->raycastTarget = false;
  Label(title->gameObject(), "TxtTitle", "OUT OF LIVES", {680, 120}, 70);
  lose->Title = title->transform();
  // The panel is 640 high, so its top edge is at 320 and the title starts 480 above that.
  // PopupLose holds the transform and can move it from there.
  Rect(title->gameObject())->SetAnchoredPosition({0, 800});

  for (int i = 0; i < 3; ++i)
    eng::ui::CreateImage(panel, "Heart" + std::to_string(i), {80, 80}, "life_empty",
                         {(i - 1) * 95.0f, 70})
        ->raycastTarget = false;
  Image* clock = eng::ui::CreateImage(panel, "Clock", {170, 170}, "circle", {0, -60});
  clock->color = Vector4(0.95f, 0.35f, 0.25f, 1);
  clock->raycastTarget = false;
  // The label is a child of the disc, so it moves and hides with it. The "5" is just the text it
  // is built with.
  Text* time = Label(clock->gameObject(), "TxtTime", "5", {160, 160}, 110);
  lose->TxtTime = time;

  // The object's name and handler say revive while its label reads SKIP LEVEL. Look it up as
  // ButtonRevive, not by its text.
  Button* skip = BigButton(panel, "ButtonRevive", {400, 130}, "button_purple", "", "",
                           {-215, -235}, [] { PopupLose::Instance()->OnClickRevive(); });
  eng::ui::CreateImage(skip->gameObject(), "Video", {80, 80}, "video", {-130, 0})->raycastTarget =
      false;
  Rect(Label(skip->gameObject(), "TxtSkip", "SKIP LEVEL", {280, 100}, 46)->gameObject())
      ->SetAnchoredPosition({40, 0});
  Button* replay = BigButton(panel, "ButtonReplay", {360, 130}, "button_green", "Label", "REPLAY",
                             {215, -235}, [] { PopupLose::Instance()->OnClickReplay(); });
  lose->ButtonReplay = replay->gameObject();
  replay->gameObject()->SetActive(false);
  for (GameObject* go : hide) lose->HideList.emplace_back(go);
}

// Builds one reusable question box. Title and message start empty and PopupConfirm receives the
// text objects, including both button captions, so the wording can change with each use.
void BuildConfirm(GameObject* canvas) {
  GameObject* panel = nullptr;
  PopupBase* base = MakePopup(canvas, "PopupConfirm", {900, 540}, 0.6f, panel);
  auto* confirm = base->gameObject()->AddComponent<PopupConfirm>();
  confirm->PopupBase = base;
  // Replaces the 0.35 that MakePopup has just set, so it has to come after that call.
  base->Time = 0.25f;
  confirm->TxtTitle = Header(panel, "Title", "", 640, 235);
  Text* message = Label(panel, "TxtMessage", "", {800, 200}, 50);
  message->color = kInk;
  Rect(message->gameObject())->SetAnchoredPosition({0, 40});
  confirm->TxtMessage = message;
  Button* yes = BigButton(panel, "ButtonYes", {320, 120}, "button_green", "TxtYes", "Yes",
                          {-190, -170}, [] { PopupConfirm::Instance()->OnClickYes(); });
  Button* no = BigButton(panel, "ButtonNo", {320, 120}, "button_red", "TxtNo", "No", {190, -170},
                         [] { PopupConfirm::Instance()->OnClickNo(); });
  confirm->ButtonYes = yes->gameObject();
  confirm->ButtonNo = no->gameObject();
  // BigButton returns the button and not its label, so the label is found by the child name passed
  // above. The result is used unchecked: rename both strings together.
  confirm->TxtYes = yes->transform()->Find("TxtYes")->gameObject()->GetComponent<Text>();
  confirm->TxtNo = no->transform()->Find("TxtNo")->gameObject()->GetComponent<Text>();
  Button* close = BigButton(panel, "ButtonExit", {96, 96}, "", "", "", {430, 250},
                            [] { PopupConfirm::Instance()->OnClickExit(); });
  // BigButton makes a sliced image. The round close picture must be drawn whole, so sprite and
  // type are replaced afterwards, as CloseButton does.
  close->GetComponent<Image>()->sprite.name = "close";
  close->GetComponent<Image>()->type = eng::ui::ImageType::Simple;
}

// The tooltip skips MakePopup: it has no backdrop and no PopupBase, and its images ignore taps.
void BuildTooltip(GameObject* canvas) {
  GameObject* root = Stretched(canvas, "Tooltip");
  auto* tooltip = root->AddComponent<TooltipUI>();
  Image* strip = Sliced(root, "Panel", {620, 120}, "panel_dark", 20);
  strip->raycastTarget = false;
  eng::ui::CreateImage(strip->gameObject(), "Heart", {80, 80}, "life", {-200, 0})->raycastTarget =
      false;
  Text* text = Label(strip->gameObject(), "TxtMessage", "", {420, 100}, 60);
  Rect(text->gameObject())->SetAnchoredPosition({50, 0});
  text->color = Vector4(1, 0.45f, 0.4f, 1);
  tooltip->Panel = strip->transform();
  tooltip->TxtMessage = text;
  // The resting height comes from TooltipUI itself, so the builder and the component agree on
  // where the hidden strip lies.
  strip->transform()->SetLocalPosition({0, TooltipUI::HiddenY, 0});
  strip->gameObject()->SetActive(false);
}

}  // namespace

// [SECTION] entry point

void BuildPopups(const std::vector<GameObject*>& hudToHide,
                 const std::vector<GameObject*>& menuToHide, GameObject* camera) {
  GameObject* canvas = eng::ui::CreateCanvas("CanvasPopup", kPopupSortingOrder)->gameObject();
  BuildTooltip(canvas);
  BuildWin(canvas, hudToHide, camera);
  BuildLose(canvas, hudToHide);
  BuildRewardPopups(canvas, camera);
  BuildConfirm(canvas);
  // Just a root with its component; no panel or backdrop is built for it.
  Stretched(canvas, "PopupRevive")->AddComponent<PopupRevive>();
  // The menu list comes first here, the reverse of this function's own parameters. Both have the
  // same type, so a swap would still compile.
  BuildMenuPopups(canvas, menuToHide, hudToHide);
}

}  // namespace game
