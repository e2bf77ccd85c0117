// "MainScene": one attempt at a level. The world (sun, ground, camera rig), the managers, and
// the interface for a phone held sideways on the 1920x1080 reference canvas: menu buttons and
// panels at the top, the steering control bottom left, the D/R gearbox bottom right, and the
// tutorial hints over the controls. Objects are named after the fields that hold them.
//
// clang-format off
// Index of this file:
// [SECTION] world
// [SECTION] menu and top panels
// [SECTION] driving controls
// [SECTION] tutorial
// [SECTION] interface and scene
// clang-format on
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/paths.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_factory.h"
#include "engine/vehicle/vehicle_camera.h"
#include "game/controls/autopilot.h"
#include "game/controls/car_steering_wheel.h"
#include "game/controls/controller_accelerator.h"
#include "game/controls/controller_button.h"
#include "game/controls/controller_camera.h"
#include "game/controls/controller_gas_brake.h"
#include "game/controls/controller_layout.h"
#include "game/controls/controller_steer_wheel.h"
#include "game/controls/gear_box.h"
#include "game/controls/hand_tutorial_ui.h"
#include "game/controls/steer_button.h"
#include "game/flow/game_manager.h"
#include "game/flow/hud_manager.h"
#include "game/flow/keyboard_menu.h"
#include "game/framework/sound_manager.h"
#include "game/hud/hud_ui.h"
#include "game/hud/panel_gold_ui.h"
#include "game/hud/panel_level_ui.h"
#include "game/hud/panel_life_ui.h"
#include "game/hud/save_notice_ui.h"
#include "game/popups/gold_ui.h"
#include "game/save/cache_utils.h"
#include "game/save/steering_models.h"
#include "game/scenes/ad_objects.h"
#include "game/scenes/popup_builder.h"
#include "game/scenes/scenes.h"
#include "game/scenes/shop_builder.h"
#include "game/scenes/ui_builder.h"
#include "game/scenes/scenes.h"

namespace game {

namespace {

using eng::GameObject;
using eng::Vector2;
using eng::ui::Button;
using eng::ui::Image;
using eng::ui::RectTransform;
using eng::ui::Text;

// Anchors as fractions of the parent, x from the left and y from the bottom, so 1 is the top.
// Offsets from a top anchor therefore go down with a negative y, and offsets from a right anchor
// go inward with a negative x.
constexpr Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kBottomLeft{0, 0},
    kBottomRight{1, 0};
// Passed to Anchor as the pivot, so that the position gives the middle of a control. The panels at
// the top use a corner or edge pivot instead, and their positions are margins.
constexpr Vector2 kCentre{0.5f, 0.5f};

using namespace ui_builder;

// [SECTION] world

void BuildManagers() {
  // The managers are made before the interface. Its callbacks still reach them through Instance()
  // at the time of the event, so no pointers to them are handed round.
  GameObject::Create("SoundManager")->AddComponent<Tamsel::SoundManager>();
  BuildAdsManager();
  GameObject::Create("ControllerGasBrake")->AddComponent<ControllerGasBrake>();
}

void BuildWorld() {
  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetEulerAngles({48, -35, 0});
  auto* light = sun->AddComponent<eng::Light>();
  // Strength 0.6 keeps shadowed road partly lit instead of black.
  light->shadows = eng::LightShadows::Soft;
  light->shadowStrength = 0.6f;
}

void BuildCamera() {
  // BuildInterface finds this object by the name "MainCamera" to hand it to the popups, so the
  // camera has to be built first and the name has to stay.
  GameObject* rig = GameObject::Create("MainCamera");
  rig->tag = "MainCamera";
  auto* follow = rig->AddComponent<eng::VehicleCamera>();
  auto* camera = rig->AddComponent<eng::Camera>();
  camera->fieldOfView = ControllerCamera::FollowFieldOfView;
  camera->farClipPlane = 1500;
  // ControllerCamera drives the two components beside it and is given both here. It also owns the
  // starting field of view, so change that constant there and not on the camera.
  auto* control = rig->AddComponent<ControllerCamera>();
  control->cameraController = follow;
  control->MainCamera = camera;
}

// [SECTION] menu and top panels

void BuildMenu(GameObject* canvas, HudManager* hud, PanelLevelUI* level) {
  // One row per menu button. The click is a pointer to a GameManager member, so a new button needs
  // only a new row here and a handler of that signature.
  struct Entry {
    const char* name;
    const char* sprite;
    const char* text;
    Vector2 anchor, position;
    void (GameManager::*click)();
  } entries[] = {
      {"ButtonCar", "button_orange", "CARS", kTopLeft, {40, -150}, &GameManager::OnClickCar},
      {"ButtonSteeringWheel",
       "button_purple",
       "WHEELS",
       kTopLeft,
       {40, -290},
       &GameManager::OnClickSteeringWheel},
      {"ButtonMap", "button_green", "MAP", kTopRight, {-40, -150}, &GameManager::OnClickMap},
      {"ButtonSetting", "button_grey", "", kTopRight, {-40, -290}, &GameManager::OnClickSetting}};
  for (const Entry& e : entries) {
    // Copied out of the table because the table is a local that is gone by the time the button is
    // tapped. GameManager::Instance() is looked up inside the callback for a similar reason: the
    // manager is created after the whole interface.
    auto click = e.click;
    Button* b = LabelButton(canvas, e.name, {240, 120}, e.sprite, e.text,
                            [click] { (GameManager::Instance()->*click)(); });
    // The pivot's x follows the anchor's x, so buttons on the left hang from their left edge and
    // those on the right from their right edge. With 120 high buttons, the first column entry
    // covers 150 to 270 below the top and the next starts at 290, a gap of 20.
    Anchor(Rect(b->gameObject()), e.anchor, {e.anchor.x, 1}, e.position);
    // MenuList is what the HUD, the popups and the shops take as the menu state. A menu object
    // missing from it is not in the lists BuildInterface hands to them.
    hud->MenuList.emplace_back(b->gameObject());
  }
  // This button has an empty caption and carries a picture instead. The path relies on the canvas
  // being named "Canvas" and on the loop above having made the button.
  eng::ui::CreateImage(eng::GameObject::Find("Canvas/ButtonSetting"), "Icon", {96, 96}, "settings");

  Image* panel = Sliced(canvas, "PanelLevelMenu", {460, 110}, "panel_dark", 20);
  Anchor(Rect(panel->gameObject()), kTop, {0.5f, 1}, {0, -30});
  // PanelLevelUI holds two labels, this one for the menu and TxtLevelGame for driving. Both start
  // empty here.
  level->TxtLevelMenu = Label(panel->gameObject(), "TxtLevelMenu", "", {440, 100}, 60);
  hud->MenuList.emplace_back(panel->gameObject());

  // The player's balance; built hidden so it shows the balance as it first becomes active.
  Image* balance = Sliced(canvas, "PanelGoldMenu", {300, 110}, "panel_dark", 20);
  Anchor(Rect(balance->gameObject()), kTopRight, {1, 1}, {-40, -30});
  // Switched off before GoldUI is added. On an active object the component would join while its
  // TxtGold is still unset.
  balance->gameObject()->SetActive(false);
  eng::ui::CreateImage(balance->gameObject(), "Coin", {80, 80}, "coin", {-95, 0});
  Text* txtGold = Label(balance->gameObject(), "TxtGold", "0", {180, 100}, 60);
  Rect(txtGold->gameObject())->SetAnchoredPosition({45, 0});
  balance->gameObject()->AddComponent<GoldUI>()->TxtGold = txtGold;
  hud->MenuList.emplace_back(balance->gameObject());
}

void BuildLifePanel(GameObject* canvas, HudManager* hud, PanelLifeUI* lives) {
  Image* panel = Sliced(canvas, "PanelLife", {460, 110}, "panel_dark", 20);
  Anchor(Rect(panel->gameObject()), kTopLeft, {0, 1}, {40, -30});
  // Full and empty hearts are stacked: the slot shows the empty picture and the life on top of it
  // covers it. LifeList holds only the top pictures, in order from left to right, so hiding one
  // reveals the empty slot.
  for (int i = 0; i < Constants::MaxLife; ++i) {
    // The offsets centre a row of five: -176, -88, 0, 88 and 176. The outer edges then lie at 214
    // either side, inside the panel's 230. Another MaxLife needs a new start offset and perhaps a
    // wider panel.
    Image* slot = eng::ui::CreateImage(panel->gameObject(), "Slot" + std::to_string(i), {76, 76},
                                       "life_empty", {-176 + 88.0f * i, 0});
    lives->LifeList.emplace_back(
        eng::ui::CreateImage(slot->gameObject(), "Life" + std::to_string(i), {76, 76}, "life")
            ->gameObject());
  }
  lives->Panel = panel->gameObject();
  hud->GameList.emplace_back(panel->gameObject());
}

void BuildGoldAndLevelPanels(GameObject* canvas, HudManager* hud, PanelGoldUI* gold,
                             PanelLevelUI* level) {
  // Same size and place as PanelGoldMenu, but in GameList instead of MenuList. The two lists
  // overlap on screen, so they are made to be shown in turn, not together.
  Image* goldPanel = Sliced(canvas, "PanelGold", {300, 110}, "panel_dark", 20);
  Anchor(Rect(goldPanel->gameObject()), kTopRight, {1, 1}, {-40, -30});
  eng::ui::CreateImage(goldPanel->gameObject(), "Coin", {80, 80}, "coin", {-95, 0});
  Text* txtGold = Label(goldPanel->gameObject(), "TxtGold", "0", {180, 100}, 60);
  Rect(txtGold->gameObject())->SetAnchoredPosition({45, 0});
  gold->TxtGold = txtGold;
  hud->GameList.emplace_back(goldPanel->gameObject());

  Image* levelPanel = Sliced(canvas, "PanelLevel", {360, 100}, "panel_dark", 20);
  Anchor(Rect(levelPanel->gameObject()), kTop, {0.5f, 1}, {0, -30});
  level->TxtLevelGame = Label(levelPanel->gameObject(), "TxtLevelGame", "", {340, 90}, 54);
  hud->GameList.emplace_back(levelPanel->gameObject());
}

void BuildDrivingButtons(GameObject* canvas, HudManager* hud) {
  // VIEW and RETRY stand where MAP and the settings button stand in the menu, which works because
  // they belong to GameList. VIEW covers 160 to 280 below the top and RETRY starts at 300.
  Button* camera = LabelButton(canvas, "ButtonCamera", {140, 120}, "button_blue", "VIEW",
                               [] { GameManager::Instance()->OnClickChangeCamera(); });
  Anchor(Rect(camera->gameObject()), kTopRight, {1, 1}, {-40, -160});
  hud->GameList.emplace_back(camera->gameObject());
  Button* reload = LabelButton(canvas, "ButtonReload", {140, 120}, "button_orange", "RETRY",
                               [] { GameManager::Instance()->OnClickReload(); });
  Anchor(Rect(reload->gameObject()), kTopRight, {1, 1}, {-40, -300});
  hud->GameList.emplace_back(reload->gameObject());
}

// [SECTION] driving controls

void BuildSteeringWheel(GameObject* controller, ControllerSteerWheel* steer) {
  Image* base = eng::ui::CreateImage(controller, "CarSteeringWheel", {470, 470}, "circle");
  base->color = eng::Vector4(0, 0, 0, 0.25f);
  // The centre pivot puts the middle of the wheel 320 from the left and 300 from the bottom.
  // BuildTutorial repeats these numbers for its halo, so move both together.
  Anchor(Rect(base->gameObject()), kBottomLeft, kCentre, {320, 300});
  Image* picture =
      eng::ui::CreateImage(base->gameObject(), "SteeringWheel", {430, 430}, "steering_wheel_0");
  // The touch area and the turning picture are separate objects: CarSteeringWheel sits on the
  // still base and is given the child picture to turn. The base does not rotate with it.
  auto* wheel = base->gameObject()->AddComponent<CarSteeringWheel>();
  auto* back = picture->gameObject()->AddComponent<SteeringWheelRotateBack>();
  back->steeringWheel = wheel;
  // The return motion starts switched off. The wheel and this component refer to each other, so
  // both links have to be set.
  back->SetEnabled(false);
  wheel->steeringWheel = picture->gameObject();
  wheel->backToZeroDegreeRotation = back;
  steer->SteeringWheelIcon = picture;
  // The number of pictures comes from the list of steering models, so a new model also needs its
  // own numbered steering_wheel_ picture.
  steer->Atlas = eng::ui::SpriteAtlas::Numbered(
      "steering", "steering_wheel_", static_cast<int>(SteeringModels::SteeringList().size()));
}

/// A pedal for the one-touch drive, bottom right beside the gear box.
void BuildGasPedal(GameObject* group) {
  // Called once for the steer buttons and once for tilt, so there are two objects named ButtonGas,
  // each inside its own group. The pedal spans 350 to 590 from the right edge and the gear box 80
  // to 260, which leaves 90 between them.
  Image* gas = Sliced(group, "ButtonGas", {240, 300}, "button_green", 30);
  Anchor(Rect(gas->gameObject()), kBottomRight, kCentre, {-470, 230});
  Label(gas->gameObject(), "Label", "GAS", {240, 100}, 56);
  auto* pedal = gas->gameObject()->AddComponent<eng::ui::EventTrigger>();
  // A press first brings up the driving interface and then starts the drive, so the same pedal
  // also leaves the menu. Releasing only ends the drive and does not return to the menu. An
  // EventTrigger is used instead of a Button because both the press and the release matter.
  pedal->onPointerDown = [](eng::ui::PointerEventData&) {
    HudManager::Instance()->ShowGamePlay();
    ControllerGasBrake::Instance()->Move(true);
  };
  pedal->onPointerUp = [](eng::ui::PointerEventData&) {
    ControllerGasBrake::Instance()->Move(false);
  };
}

/// Left and right steer buttons, and a pedal for the one-touch drive.
void BuildSteerButtons(GameObject* controller) {
  // The group fills the controller, so its children can anchor to the screen corners, and
  // ControllerLayout can treat the whole scheme as one object.
  GameObject* group = Stretched(controller, "SteerButtons");
  auto* buttons = group->AddComponent<ControllerButton>();
  const char* names[2] = {"SteerLeft", "SteerRight"};
  const char* arrows[2] = {"arrow_left", "arrow_right"};
  for (int i = 0; i < 2; ++i) {
    Image* img = Sliced(group, names[i], {240, 240}, "button_grey", 30);
    // Centres at 180 and 470 from the left. Buttons 240 wide leave a gap of 50.
    Anchor(Rect(img->gameObject()), kBottomLeft, kCentre, {180 + 290.0f * i, 220});
    eng::ui::CreateImage(img->gameObject(), "Arrow", {140, 140}, arrows[i]);
    (i == 0 ? buttons->steerLeft : buttons->steerRight) =
        img->gameObject()->AddComponent<SteerButton>();
  }
  BuildGasPedal(group);
}

/// Tilting the phone steers; the pedal drives.
void BuildTiltControls(GameObject* controller) {
  GameObject* group = Stretched(controller, "TiltControls");
  group->AddComponent<ControllerAccelerator>();
  Text* hint = Label(group, "TxtTilt", "TILT TO STEER", {600, 90}, 56);
  Anchor(Rect(hint->gameObject()), kBottomLeft, kCentre, {360, 200});
  // Text takes touches unless told otherwise. With this off, a tap on the hint goes on to whatever
  // lies beneath.
  hint->raycastTarget = false;
  BuildGasPedal(group);
}

void BuildGearBox(GameObject* controller) {
  GameObject* box = eng::ui::CreateRect(controller, "GearBox", {180, 560})->gameObject();
  Anchor(Rect(box), kBottomRight, kCentre, {-170, 320});
  auto* gears = box->AddComponent<GearBox>();
  // Only the names are set here. Both letters share the grey "off" picture, which is also what
  // they are built with below, so neither looks selected until GearBox changes it.
  gears->DSpriteOn.name = "button_green";
  gears->RSpriteOn.name = "button_red";
  gears->DSpriteOff.name = gears->RSpriteOff.name = "button_grey";
  const char* letters[2] = {"D", "R"};
  // The index is also the gear: 0 is D at the top and 1 is R at the bottom. The same numbers are
  // passed to PC and match the slider's ends, so the order of the letters must not change on its
  // own.
  for (int i = 0; i < 2; ++i) {
    Image* img = Sliced(box, letters[i], {160, 104}, "button_grey", 30);
    Rect(img->gameObject())->SetAnchoredPosition({0, i == 0 ? 228.0f : -228.0f});
    Label(img->gameObject(), "Label", letters[i], {160, 100}, 64);
    // Tapping a letter moves the lever there.
    img->gameObject()->AddComponent<Button>()->onClick.AddListener(
        [i] { GearBox::Instance()->PC(i); });
    (i == 0 ? gears->D : gears->R) = img;
  }
  Image* track = Sliced(box, "Gear", {64, 250}, "bar_bg", 15);
  auto* lever = track->gameObject()->AddComponent<eng::ui::Slider>();
  // Top to bottom makes the value grow downward, so 0 lies beside D and 1 beside R. Whole numbers
  // in the range 0 to 1 leave just those two stops.
  lever->direction = eng::ui::Slider::Direction::TopToBottom;
  lever->SetWholeNumbers(true);
  lever->SetRange(0, 1);
  // The handle travels inside the track; across it, it is the track's width plus 36.
  GameObject* area = Stretched(track->gameObject(), "HandleArea");
  // Shortens the area by the handle's own height, from 250 to 150. The handle's centre then moves
  // 75 either way, and with its half height of 50 it stops exactly at the track's ends, 125 from
  // the middle.
  Rect(area)->sizeDelta = Vector2(0, -100);
  // Width 36 is added to the track's 64, giving 100 by 100, so the circle picture stays round.
  // Change the track's width and this has to change too.
  Image* handle = eng::ui::CreateImage(area, "Handle", {36, 100}, "circle");
  handle->color = eng::Vector4(1, 0.85f, 0.3f, 1);
  lever->handleRect = Rect(handle->gameObject());
  gears->Gear = lever;
}

void BuildController(GameObject* canvas, HudManager* hud) {
  GameObject* controller = Stretched(canvas, "Controller");
  hud->Controller = controller;
  auto* steer = controller->AddComponent<ControllerSteerWheel>();
  BuildSteeringWheel(controller, steer);
  BuildSteerButtons(controller);
  BuildTiltControls(controller);
  BuildGearBox(controller);

  auto* layout = controller->AddComponent<ControllerLayout>();
  // The three lookups need these objects to exist under exactly these names, so the builders have
  // to run first and a rename there has to be repeated here.
  layout->SteeringWheel = controller->transform()->Find("CarSteeringWheel")->gameObject();
  layout->SteerButtons = controller->transform()->Find("SteerButtons")->gameObject();
  layout->TiltControls = controller->transform()->Find("TiltControls")->gameObject();
  layout->SteerCopy = steer;
  // Applies the saved choice of steering, and comes last because the layout needs all its
  // references set by then.
  layout->Apply(CacheUtils::GetControllerIndex());
}

// [SECTION] tutorial

// Tutorial hints (levels 1 and 2). The layer that takes the touch lies under every control,
// so it only gets the taps that no control wants; the wheel passes its own on to it.

HandTutorialUI* BuildTutorial(GameObject* canvas) {
  GameObject* root = Stretched(canvas, "HandTutorial");
  auto* tutorial = root->AddComponent<HandTutorialUI>();

  Image* layer = eng::ui::CreateImage(root, "Panel", Vector2(0), "white");
  // Stretched over the full width and the lower 68 percent, about 734 of the 1080 reference units.
  // With spread anchors a size of zero means "exactly the anchored area", hence the two zero
  // vectors below.
  Rect(layer->gameObject())->SetAnchors({0, 0}, {1, 0.68f});
  Rect(layer->gameObject())->sizeDelta = Vector2(0);
  Rect(layer->gameObject())->SetAnchoredPosition(Vector2(0));
  layer->color = eng::Vector4(0, 0, 0, 0.15f);
  auto* touch = layer->gameObject()->AddComponent<eng::ui::EventTrigger>();
  // A press or release on the bare layer goes to the tutorial itself, which decides what it means
  // for the current hint.
  touch->onPointerDown = [](eng::ui::PointerEventData&) {
    HandTutorialUI::Instance()->OnClickDown();
  };
  touch->onPointerUp = [](eng::ui::PointerEventData&) { HandTutorialUI::Instance()->OnClickUp(); };

  // Round the wheel: a glowing halo, and the hint above it.
  GameObject* hand =
      eng::ui::CreateRect(layer->gameObject(), "HandToDrive", {520, 560})->gameObject();
  // Same anchor, pivot and offset as the wheel's base. The layer starts at the canvas's bottom
  // left corner, so the same numbers land on the same spot and the halo rings the wheel.
  Anchor(Rect(hand), kBottomLeft, kCentre, {320, 300});
  Image* halo = eng::ui::CreateImage(hand, "Hand", {540, 540}, "circle");
  halo->color = eng::Vector4(1, 0.9f, 0.3f, 0.55f);
  halo->raycastTarget = false;
  Text* hint = Label(hand, "TxtHoldToDrive", "HOLD TO DRIVE", {560, 80}, 56);
  Rect(hint->gameObject())->SetAnchoredPosition({20, 285});
  Text* release = Label(layer->gameObject(), "ReleaseToBrake", "RELEASE TO BRAKE", {900, 100}, 72);
  // Hidden at first, so the hold hint is the one visible when the layer shows. HandTutorialUI gets
  // both and can swap them.
  release->gameObject()->SetActive(false);

  tutorial->Panel = layer->gameObject();
  tutorial->HandToDrive = hand;
  tutorial->ReleaseToBrake = release->gameObject();
  return tutorial;
}

/// The camera hint, on top: left of the MAP button (the menu state) and pointing at the VIEW
/// button that takes MAP's place when driving; its arrow takes no taps.
void BuildCameraHint(GameObject* canvas, HandTutorialUI* tutorial) {
  Button* view = LabelButton(canvas, "ChangeCameraView", {360, 110}, "button_yellow", "CHANGE VIEW",
                             [] { HandTutorialUI::Instance()->OnClickChangeCamera(); });
  Anchor(Rect(view->gameObject()), kTopRight, {1, 1}, {-330, -165});
  // Centred 215 right of the button's middle, the arrow touches its edge at 180 and ends at 250.
  // That puts its tip 20 over MAP's left edge, which is why it must not take touches.
  eng::ui::CreateImage(view->gameObject(), "Arrow", {70, 70}, "arrow_right", {215, 0})
      ->raycastTarget = false;
  tutorial->ChangeCameraView = view->gameObject();
}

// [SECTION] interface and scene

/// What a shop hides while open: the menu state and the driving controls under it.
std::vector<GameObject*> ShopCoveredInterface(GameObject* canvas, HudManager* hud) {
  std::vector<GameObject*> covered;
  for (auto& h : hud->MenuList)
    if (GameObject* go = h.Get(); go && go->name != "PanelGoldMenu") covered.push_back(go);
  // A name that is not found is left out silently, so renaming one of these objects would leave it
  // showing behind the shop.
  for (const char* name : {"Controller", "HandTutorial", "ChangeCameraView"})
    if (eng::Transform* t = canvas->transform()->Find(name)) covered.push_back(t->gameObject());
  return covered;
}

void BuildInterface() {
  GameObject* canvas = eng::ui::CreateCanvas("Canvas")->gameObject();
  auto* hud = canvas->AddComponent<HudManager>();
  canvas->AddComponent<HudUI>();
  auto* lives = canvas->AddComponent<PanelLifeUI>();
  auto* gold = canvas->AddComponent<PanelGoldUI>();
  auto* level = canvas->AddComponent<PanelLevelUI>();
  // Children made later are drawn over earlier ones and get touches first. The tutorial is
  // therefore built first, to lie under the controls, and its camera hint after the buttons, to
  // lie over them.
  HandTutorialUI* tutorial = BuildTutorial(canvas);
  BuildMenu(canvas, hud, level);
  BuildLifePanel(canvas, hud, lives);
  BuildGoldAndLevelPanels(canvas, hud, gold, level);
  BuildDrivingButtons(canvas, hud);
  BuildController(canvas, hud);
  BuildCameraHint(canvas, tutorial);
  // Needs BuildGoldAndLevelPanels to have run, since that is what sets TxtLevelGame.
  canvas->GetComponent<HudUI>()->TxtLevel = level->TxtLevelGame->gameObject();

  // These lists are gathered by name and from MenuList, so they are complete only once all the
  // builders above have run. Popups and shops come after them for that reason.
  std::vector<GameObject*> drivingControls;
  for (const char* name : {"Controller", "ButtonCamera", "ButtonReload", "HandTutorial",
                           "ChangeCameraView"})
    if (eng::Transform* t = canvas->transform()->Find(name))
      drivingControls.push_back(t->gameObject());
  std::vector<GameObject*> menu;
  for (auto& h : hud->MenuList)
    if (GameObject* go = h.Get()) menu.push_back(go);
  BuildPopups(drivingControls, menu, GameObject::Find("MainCamera"));
  BuildShops(canvas, hud, ShopCoveredInterface(canvas, hud));
  SaveNoticeUI::Build(canvas);  // last, so it is drawn over the rest
}

}  // namespace

void BuildMainScene() {
  BuildManagers();
  BuildWorld();
  BuildCamera();
  BuildInterface();
  // Last: creating it loads the level and spawns the car, which need the rest.
  // Car templates are built when first spawned (GameManager::LoadCar), not all up front.
  GameObject::Create("GameManager")->AddComponent<GameManager>();
  // The keyboard menu and the autopilot come after GameManager, so the level and the car are
  // already under way when they are created. The autopilot exists only when it is engaged.
  GameObject::Create("KeyboardMenu")->AddComponent<KeyboardMenu>();
  if (Autopilot::Engaged) GameObject::Create("Autopilot")->AddComponent<Autopilot>();
}

}  // namespace game
