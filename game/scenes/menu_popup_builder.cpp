// The popups of the menu state: the level map, the settings and the rating request. Objects
// are named after the fields that hold them, so scripted input clicks them by name.
#include <string>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "game/popups/button_ui.h"
#include "game/popups/level_slot.h"
#include "game/popups/popup_map.h"
#include "game/popups/popup_rate.h"
#include "game/popups/popup_settings.h"
#include "game/save/game_models.h"
#include "game/scenes/popup_builder.h"
#include "game/scenes/popup_kit.h"
#include "game/scenes/ui_builder.h"

namespace game {

namespace {

using eng::GameObject;
using eng::Vector2;
using eng::Vector4;
using eng::ui::Button;
using eng::ui::Image;
using eng::ui::Text;
using namespace ui_builder;
using namespace popup_kit;

const Vector4 kWell(0.87f, 0.78f, 0.62f, 1);  // the recessed areas of the light panels

// Fills in the name alone and leaves the rest of the sprite at its defaults.
eng::ui::Sprite SpriteNamed(const char* name) {
  eng::ui::Sprite s;
  s.name = name;
  return s;
}

// A label in the dark ink colour for the light panels, placed relative to its parent. Label sets
// its own colour, so the ink has to be applied afterwards.
Text* InkLabel(GameObject* parent, const std::string& name, const std::string& text, Vector2 size,
               float fontSize, Vector2 at) {
  Text* t = Label(parent, name, text, size, fontSize);
  t->color = kInk;
  Rect(t->gameObject())->SetAnchoredPosition(at);
  return t;
}

// ---------------------------------------------------------------------------------------
// The level map: six levels a row in a scroll view, level 1 at the top.

constexpr int kColumns = 6;
// The pitch of the grid, not the size of a slot. Six columns take 1140 of the view's 1200, and a
// slot of 146 leaves gaps of 44 across and 34 down.
constexpr Vector2 kCell{190, 180};
constexpr float kSlotSize = 146;
// At 180 a row, about three and a half rows show at once, and the cut-off row hints that the map
// scrolls.
constexpr Vector2 kViewSize{1200, 660};

// Index is counted from 0, while the object's name and its number are counted from 1. Index 8 is
// row 1, column 2, so it stands at x = (2 - 2.5) * 190 = -95 and y = -1.5 * 180 - 10 = -280 from
// the top middle of the content, and reads "9".
LevelSlot* BuildLevelSlot(GameObject* content, int index) {
  const int row = index / kColumns, column = index % kColumns;
  Image* img = eng::ui::CreateImage(content, "LevelSlot" + std::to_string(index + 1),
                                    Vector2(kSlotSize), "level_pass");
  Anchor(Rect(img->gameObject()), {0.5f, 1}, {0.5f, 0.5f},
         {(column - (kColumns - 1) * 0.5f) * kCell.x, -(row + 0.5f) * kCell.y - 10});
  auto* slot = img->gameObject()->AddComponent<LevelSlot>();
  img->gameObject()->AddComponent<ButtonUI>();
  // All three looks are handed over up front, so the slot can switch between them itself. The
  // picture it is built with is only a starting look.
  slot->NoPassSprite = SpriteNamed("level_locked");
  slot->PassSprite = SpriteNamed("level_pass");
  slot->CurrentSprite = SpriteNamed("level_current");
  Text* number = Label(img->gameObject(), "TxtLevel", std::to_string(index + 1),
                       Vector2(kSlotSize - 20), 64);
  Rect(number->gameObject())->SetAnchoredPosition({0, 2});
  slot->TxtLevel = number;
  Image* lock = eng::ui::CreateImage(img->gameObject(), "LockIcon", {78, 78}, "lock", {0, 4});
  // The lock lies over the slot's middle. Taking no touches, it lets them reach the slot under it.
  lock->raycastTarget = false;
  slot->LockIcon = lock->gameObject();
  return slot;
}

void BuildMap(GameObject* canvas, const std::vector<GameObject*>& menuToHide) {
  GameObject* panel = nullptr;
  // MakePopup hands the panel back through its last argument. The popup's own component goes on
  // the base object, while the visible parts go on the panel.
  PopupBase* base = MakePopup(canvas, "PopupMap", {1340, 900}, 0.65f, panel);
  auto* map = base->gameObject()->AddComponent<PopupMap>();
  map->PopupBase = base;
  Header(panel, "Title", "SELECT LEVEL", 720, 420);
  // The popup is looked up when tapped, so the callback holds no pointer to it.
  CloseButton(panel, {620, 410}, [] { PopupMap::Instance()->Hide(); });

  // 20 larger than the view both ways, which leaves a rim of 10 round the clipped slots.
  Image* well = Sliced(panel, "Scroll", kViewSize + Vector2(20, 20), "panel", 36);
  well->color = kWell;
  Rect(well->gameObject())->SetAnchoredPosition({0, -40});
  GameObject* view = eng::ui::CreateRect(well->gameObject(), "Viewport", kViewSize)->gameObject();
  view->AddComponent<eng::ui::RectMask2D>();
  // The viewport takes the drags that start between slots.
  Image* catcher = eng::ui::CreateImage(view, "DragArea", Vector2(0), "white");
  Rect(catcher->gameObject())->Stretch();
  // Fully clear but still a touch target. It is made before the content, so the slots lie above it
  // and keep their own taps.
  catcher->color = Vector4(0);

  // Rounds up so that a part-filled last row still counts: 13 levels would give (13 + 5) / 6 = 3
  // rows. The content is then 3 * 180 + 20 = 560 high, the extra 20 being 10 above the first row,
  // as in BuildLevelSlot, and 10 below the last.
  const int rows = (GameModels::LevelCount + kColumns - 1) / kColumns;
  auto* content = eng::ui::CreateRect(view, "Parent", {kViewSize.x, rows * kCell.y + 20});
  // Hung by its top edge from the top of the view, so level 1 is in sight before any scrolling,
  // and more levels only lengthen it downward.
  Anchor(content, {0.5f, 1}, {0.5f, 1}, {0, 0});
  for (int i = 0; i < GameModels::LevelCount; ++i) BuildLevelSlot(content->gameObject(), i);

  // Sits on the well, an ancestor of both the slots and the drag area, so that drags starting on
  // either can reach it.
  auto* scroll = well->gameObject()->AddComponent<eng::ui::ScrollRect>();
  scroll->content = content;
  scroll->viewport = Rect(view);
  scroll->horizontal = false;
  scroll->movementType = eng::ui::ScrollRect::MovementType::Elastic;
  map->Scroll = scroll;
  map->Parent = content->transform();
  // The map is given the menu objects it should hide. An empty list is fine and hides nothing.
  for (GameObject* go : menuToHide) map->HideList.emplace_back(go);
}

// ---------------------------------------------------------------------------------------
// Settings: three switches in a row, the controller chooser below.

template <class Slot>
Slot* BuildToggle(GameObject* panel, const char* name, const char* sprite, const char* caption,
                  float x) {
  // Slot can be any component with Icon, OnSprite, OffSprite and OnClick. The sprite name is a
  // stem: "music" gives "music_on" and "music_off", and both pictures must exist. The icon starts
  // as "on" whatever the saved setting is.
  Image* icon = eng::ui::CreateImage(panel, name, {180, 180}, std::string(sprite) + "_on",
                                     {x, 170});
  auto* slot = icon->gameObject()->AddComponent<Slot>();
  slot->Icon = icon;
  slot->OnSprite = SpriteNamed((std::string(sprite) + "_on").c_str());
  slot->OffSprite = SpriteNamed((std::string(sprite) + "_off").c_str());
  // The callback keeps a handle, not a raw pointer, so a tap after the slot is destroyed does
  // nothing.
  eng::Handle<Slot> handle(slot);
  icon->gameObject()->AddComponent<Button>()->onClick.AddListener([handle] {
    if (Slot* s = handle.Get()) s->OnClick();
  });
  icon->gameObject()->AddComponent<ButtonUI>();
  InkLabel(panel, std::string("Txt") + name, caption, {300, 60}, 44, {x, 45});
  return slot;
}

/// The preview of the steer buttons: two arrow buttons side by side.
GameObject* ButtonsPreview(GameObject* parent) {
  GameObject* root = eng::ui::CreateRect(parent, "ButtonControl", {420, 200})->gameObject();
  const char* arrows[2] = {"arrow_left", "arrow_right"};
  for (int i = 0; i < 2; ++i) {
    Image* key = Sliced(root, std::string("Key") + arrows[i], {150, 150}, "button_grey", 30);
    // The preview only pictures the control. With touches off, its keys cannot be mistaken for
    // working buttons.
    key->raycastTarget = false;
    Rect(key->gameObject())->SetAnchoredPosition({i == 0 ? -85.0f : 85.0f, 25});
    eng::ui::CreateImage(key->gameObject(), "Arrow", {90, 90}, arrows[i])->raycastTarget = false;
  }
  InkLabel(root, "TxtButtonControl", "STEER BUTTONS", {420, 56}, 40, {0, -85});
  return root;
}

GameObject* WheelPreview(GameObject* parent) {
  GameObject* root = eng::ui::CreateRect(parent, "SteeringWheel", {420, 200})->gameObject();
  eng::ui::CreateImage(root, "Wheel", {160, 160}, "steering_wheel_0", {0, 25})->raycastTarget =
      false;
  InkLabel(root, "TxtSteeringWheel", "STEERING WHEEL", {420, 56}, 40, {0, -85});
  return root;
}

/// The preview of tilt steering: a phone on its side, tipped to one side.
GameObject* TiltPreview(GameObject* parent) {
  GameObject* root = eng::ui::CreateRect(parent, "TiltControl", {420, 200})->gameObject();
  Image* phone = Sliced(root, "Phone", {200, 110}, "button_grey", 30);
  phone->raycastTarget = false;
  Rect(phone->gameObject())->SetAnchoredPosition({0, 25});
  // Turns the phone 15 degrees in the plane of the screen. The caption belongs to the root, not
  // the phone, so it stays level.
  phone->transform()->SetLocalEulerAngles({0, 0, 15});
  InkLabel(root, "TxtTiltControl", "TILT", {420, 56}, 40, {0, -85});
  return root;
}

SettingControllerSlot* BuildChooser(GameObject* panel) {
  InkLabel(panel, "TxtControl", "CONTROLS", {500, 60}, 48, {0, -55});
  Image* box = Sliced(panel, "Control", {760, 250}, "panel", 36);
  box->color = kWell;
  Rect(box->gameObject())->SetAnchoredPosition({0, -225});
  auto* chooser = box->gameObject()->AddComponent<SettingControllerSlot>();
  // The three previews are built on the same spot in the box and would cover one another, so
  // SettingControllerSlot is given each of them to choose between. A further scheme needs its own
  // preview here and a field there.
  chooser->SteeringWheel = WheelPreview(box->gameObject());
  chooser->ButtonControl = ButtonsPreview(box->gameObject());
  chooser->TiltControl = TiltPreview(box->gameObject());
  eng::Handle<SettingControllerSlot> handle(chooser);
  for (int i = 0; i < 2; ++i) {
    // Captured by value along with the handle, since this variable ends with the loop pass. The
    // arrows stand at -290 and 290, so their inner edges at 230 clear the previews, which reach
    // 210.
    const bool next = i == 1;
    Button* arrow = BigButton(box->gameObject(), next ? "ButtonNext" : "ButtonPrev", {120, 140},
                              "button_orange", "", "", {next ? 290.0f : -290.0f, 0}, [handle, next] {
                                SettingControllerSlot* s = handle.Get();
                                if (!s) return;
                                if (next)
                                  s->OnClickNext();
                                else
                                  s->OnClickPrev();
                              });
    eng::ui::CreateImage(arrow->gameObject(), "Arrow", {80, 80},
                         next ? "arrow_right" : "arrow_left")
        ->raycastTarget = false;
  }
  return chooser;
}

void BuildSettings(GameObject* canvas) {
  GameObject* panel = nullptr;
  PopupBase* base = MakePopup(canvas, "PopupSettings", {1000, 860}, 0.6f, panel);
  auto* settings = base->gameObject()->AddComponent<PopupSettings>();
  settings->PopupBase = base;
  Header(panel, "Title", "SETTINGS", 620, 400);
  CloseButton(panel, {455, 390}, [] { PopupSettings::Instance()->Hide(); });
  settings->Music = BuildToggle<SettingMusicSlot>(panel, "Music", "music", "MUSIC", -290);
  settings->Sound = BuildToggle<SettingSoundSlot>(panel, "Sound", "sound", "SOUND", 0);
  settings->Vibration =
      BuildToggle<SettingVibrationSlot>(panel, "Vibration", "vibration", "VIBRATION", 290);
  settings->Control = BuildChooser(panel);
  // The lowest line of the panel: it covers -355 to -425, just under the chooser's edge at -350
  // and just inside the panel's at -430.
  settings->TxtKeys = InkLabel(panel, "TxtKeys", PopupSettings::KeysHelp(), {960, 70}, 25, {0, -390});
}

// ---------------------------------------------------------------------------------------
// The rating request: five stars; the fifth leads to the store page.

void BuildRate(GameObject* canvas, const std::vector<GameObject*>& hudToHide) {
  GameObject* panel = nullptr;
  PopupBase* base = MakePopup(canvas, "PopupRate", {1000, 620}, 0.65f, panel);
  auto* rate = base->gameObject()->AddComponent<PopupRate>();
  rate->PopupBase = base;
  Header(panel, "Title", "RATE US", 560, 290);
  InkLabel(panel, "TxtMessage", "ENJOYING THE RIDE?", {880, 80}, 60, {0, 150});
  InkLabel(panel, "TxtHint", "Tap five stars if you love it!", {880, 60}, 42, {0, 80});
  for (int i = 1; i <= 5; ++i) {
    // The fifth star is drawn larger to stand out. Centres run from -340 to 340 in steps of 170,
    // which leaves 30 between the small stars and 15 before the large one.
    const float size = i == 5 ? 170.0f : 140.0f;
    Image* star = eng::ui::CreateImage(panel, "Star" + std::to_string(i), Vector2(size), "star",
                                       {(i - 3) * 170.0f, -80});
    auto* button = star->gameObject()->AddComponent<Button>();
    // The first four share one handler that is not told which star was tapped. Only the fifth has
    // its own.
    if (i == 5)
      button->onClick.AddListener([] { PopupRate::Instance()->OnClickRate5(); });
    else
      button->onClick.AddListener([] { PopupRate::Instance()->OnClickRate14(); });
    star->gameObject()->AddComponent<ButtonUI>();
  }
  InkLabel(panel, "TxtThanks", "Thank you for playing!", {880, 56}, 38, {0, -225});
  for (GameObject* go : hudToHide) rate->HideList.emplace_back(go);
}

}  // namespace

// The two lists are not interchangeable: the map gets the menu objects to hide, the rating request
// the HUD objects. The settings popup is given nothing to hide.
void BuildMenuPopups(GameObject* canvas, const std::vector<GameObject*>& menuToHide,
                     const std::vector<GameObject*>& hudToHide) {
  BuildMap(canvas, menuToHide);
  BuildSettings(canvas);
  BuildRate(canvas, hudToHide);
}

}  // namespace game
