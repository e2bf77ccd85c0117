/*
 * Builds the car, wheel and decor shops, the car offer popups and the menu buttons that go with
 * them, and registers the decor templates. Each builder creates the objects, adds the component
 * that runs them and stores the parts in its fields; the click handlers find that component again
 * through its Instance when tapped. The three shops share the slot row helpers, and their slot
 * counts come from the model lists, so a longer list gives a longer row. The car shop also owns a
 * garage in the 3D scene, with its own camera. BuildShops makes a canvas for the shops, while
 * BuildRewardPopups puts the offers on the canvas it is given.
 */
#include "game/scenes/shop_builder.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/gltf.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "game/flow/hud_manager.h"
#include "game/popups/popup_free_car.h"
#include "game/popups/rotate_item.h"
#include "game/save/car_models.h"
#include "game/save/decor_models.h"
#include "game/save/steering_models.h"
#include "game/scenes/car_template.h"
#include "game/scenes/popup_kit.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui_builder.h"
#include "game/shops/button_car_ui.h"
#include "game/shops/button_gift_ui.h"
#include "game/shops/decor_showroom_ui.h"
#include "game/shops/decor_ui_manager.h"
#include "game/shops/popup_car.h"
#include "game/shops/popup_car_claim.h"
#include "game/shops/popup_claim_car.h"
#include "game/shops/popup_steering_wheel.h"

namespace game {

namespace {

using eng::GameObject;
using eng::Vector2;
using eng::Vector3;
using eng::Vector4;
using eng::ui::Button;
using eng::ui::Image;
using eng::ui::Text;
using namespace ui_builder;
using namespace popup_kit;

constexpr int kFreeCarCount = 15;  // cars 1..15 are offered by the free-car cycle and levels
const Vector3 kGaragePosition(-8000, 0, -8000);  // far beyond every level and camera

// The sprite count follows the car list, so a car added there is covered without a change here.
eng::ui::SpriteAtlas CarAtlas() {
  return eng::ui::SpriteAtlas::Numbered("cars", "car_", static_cast<int>(CarModels::CarList().size()));
}
eng::ui::SpriteAtlas DecorAtlas() {
  return eng::ui::SpriteAtlas::Numbered("decor", "cs_", static_cast<int>(DecorModels::DecorList().size()));
}
eng::ui::SpriteAtlas SteeringAtlas() {
  return eng::ui::SpriteAtlas::Numbered("steering", "steering_wheel_",
                                        static_cast<int>(SteeringModels::SteeringList().size()));
}

// An image that ignores taps, for icons laid over slots and buttons that should react themselves.
Image* Picture(GameObject* parent, const std::string& name, Vector2 size, const std::string& sprite,
               Vector2 at = {0, 0}) {
  Image* img = eng::ui::CreateImage(parent, name, size, sprite, at);
  img->raycastTarget = false;
  return img;
}

/// A button showing a coin and the price; returns the price label.
Text* PriceButton(GameObject* parent, Vector2 at, std::function<void()> onClick) {
  // The button is called ButtonGold in each shop that uses this helper, so a search by name has to
  // start from that shop's own panel.
  Button* b = BigButton(parent, "ButtonGold", {420, 130}, "button_green", "", "", at, std::move(onClick));
  return GoldAmount(b->gameObject(), "TxtGold", {20, 0}, 80, 60, Vector4(1));
}

/// A button with the video mark and a label named `label`; returns the label.
Text* AdButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 at,
               Vector2 size, std::function<void()> onClick, GameObject** button = nullptr) {
  // The button itself is handed out through the optional `button` pointer, for callers that must
  // show or hide it. The returned label starts as "UNLOCK", and the offer popups overwrite it.
  Button* b = BigButton(parent, name, size, "button_purple", "", "", at, std::move(onClick));
  // The mark sits 70 in from the left edge whatever the width. At 420 it spans x -182 to -98 and
  // the label starts at -90, so the two never touch.
  Picture(b->gameObject(), "Video", {84, 84}, "video", {-size.x / 2 + 70, 0});
  Text* t = Label(b->gameObject(), label, "UNLOCK", {size.x - 150, size.y - 10}, 54);
  Rect(t->gameObject())->SetAnchoredPosition({45, 0});
  if (button) *button = b->gameObject();
  return t;
}

// ---------------------------------------------------------------------------------------
// Slot rows: a masked, horizontally scrolling view (drag and fling) of equal slots.

struct SlotRowView {
  eng::ui::ScrollRect* Scroll = nullptr;
  GameObject* Content = nullptr;  // holds the slots
};

SlotRowView MakeSlotRow(GameObject* parent, const std::string& name, Vector2 size, Vector2 at,
                        int count, float slot, float gap) {
  // One gap before the first slot and one after each. Three slots of 210 with gaps of 24 need 24 +
  // 3 * 234 = 726.
  const float width = gap + count * (slot + gap);
  size.x = std::min(size.x, width);  // a short row gets a view its own size
  Image* view = Sliced(parent, name, size, "panel_dark", 20);
  Rect(view->gameObject())->SetAnchoredPosition(at);
  // Clips the slots that are scrolled outside the view.
  view->gameObject()->AddComponent<eng::ui::RectMask2D>();
  auto* scroll = view->gameObject()->AddComponent<eng::ui::ScrollRect>();
  scroll->vertical = false;
  eng::ui::RectTransform* row = eng::ui::CreateRect(view->gameObject(), "Row", {width, size.y});
  // Anchored and pivoted at the left middle, so position 0 shows the start of the row and slot
  // positions can be counted from its left edge.
  row->SetAnchors({0, 0.5f}, {0, 0.5f});
  row->pivot = {0, 0.5f};
  row->SetAnchoredPosition({0, 0});
  scroll->content = row;
  return {scroll, row->gameObject()};
}

/// One slot of a row: its frame (which takes the tap), highlight, icon, lock and equip marks.
template <class Slot>
Slot* MakeSlot(const SlotRowView& row, const std::string& name, int i, float size, float gap,
               const eng::ui::SpriteAtlas& atlas) {
  // `Slot` can be any component with the fields ActivePanel, Icon, LockPanel, EquipPanel and
  // Atlas. The frame keeps its tap handling, while the pictures on top of it ignore taps.
  Image* frame = Sliced(row.Content, name + std::to_string(i), {size, size}, "slot", 24);
  eng::ui::RectTransform* rt = Rect(frame->gameObject());
  rt->SetAnchors({0, 0.5f}, {0, 0.5f});
  // Gives the slot's centre from the row's left edge. With size 210 and gap 24, slot 0 is at 129
  // and slot 1 at 363. This must use the same size and gap as MakeSlotRow, or the last slot won't
  // end one gap before the row does.
  rt->SetAnchoredPosition({gap + size / 2 + i * (size + gap), 0});
  auto* slot = frame->gameObject()->AddComponent<Slot>();
  // The highlight sticks out 8 on each side, so gaps below 16 would let it reach a neighbour's
  // highlight.
  Image* active = Sliced(frame->gameObject(), "ActivePanel", {size + 16, size + 16}, "slot_selected", 28);
  active->raycastTarget = false;
  active->gameObject()->SetActive(false);
  slot->ActivePanel = active->gameObject();
  slot->Icon = Picture(frame->gameObject(), "Icon", {size * 0.86f, size * 0.86f}, "");
  Image* lock = Picture(frame->gameObject(), "LockPanel", {size - 12, size - 12}, "white");
  // A black veil at 45% over the icon. It is left active, unlike the highlight and the equip mark,
  // so a slot looks locked until its state is applied.
  lock->color = Vector4(0, 0, 0, 0.45f);
  // The lock goes to the lower right corner and the equip mark to the upper right, so they don't
  // cover each other.
  Picture(lock->gameObject(), "Lock", {size * 0.36f, size * 0.36f}, "lock", {size * 0.3f, -size * 0.3f});
  slot->LockPanel = lock->gameObject();
  Image* equip = Picture(frame->gameObject(), "EquipPanel", {size * 0.32f, size * 0.32f}, "equip",
                         {size * 0.32f, size * 0.32f});
  equip->gameObject()->SetActive(false);
  slot->EquipPanel = equip->gameObject();
  slot->Atlas = atlas;
  return slot;
}

/// A full-screen root on the popup canvas whose panel takes every tap (nothing under a shop
/// reacts), drawn clear so the scene behind shows.
PopupBase* MakeClearPopup(GameObject* canvas, const std::string& name, GameObject*& panel) {
  // Unlike MakePopup this makes no Fade, and the panel itself fills the screen. The caller adds
  // its controls under `panel`.
  GameObject* root = Stretched(canvas, name);
  Image* blocker = eng::ui::CreateImage(root, "PanelMain", Vector2(0), "white");
  Rect(blocker->gameObject())->Stretch();
  // Zero alpha makes it invisible, but it is still a raycast target. Turning that off would let
  // taps through to the interface below.
  blocker->color = Vector4(0, 0, 0, 0);
  panel = blocker->gameObject();
  auto* base = root->AddComponent<PopupBase>();
  base->PanelMain = panel->transform();
  // No scaling on opening, which suits a panel as large as the screen.
  base->TweenType = PopupTweenType::Static;
  panel->SetActive(false);
  return base;
}

// ---------------------------------------------------------------------------------------
// The garage: a room far from the level with its own camera, and the selected car turning on
// a stand.

std::shared_ptr<eng::Material> Paint(const std::string& name, eng::Color c) {
  auto m = std::make_shared<eng::Material>(name);
  m->SetColor(c);
  return m;
}

// Turns the shapes gathered in `mb` into a child object with one material. Shadows are off, for
// the garage as well as for the box that stands in for a decoration.
void AddMesh(GameObject* parent, const std::string& name, eng::render::MeshBuilder& mb,
             std::shared_ptr<eng::Material> m) {
  GameObject* go = parent->CreateChild(name);
  go->AddComponent<eng::MeshFilter>(mb.Build(name));
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->sharedMaterials = {std::move(m)};
  r->castShadows = false;
}

// Builds the room, its camera and the turntable, and gives `shop` the means to put cars on it. No
// car is made here.
GameObject* BuildGarage(PopupCar* shop) {
  GameObject* garage = GameObject::Create("CarGarage");
  // The room is placed before its camera is aimed, because the LookAt target below is a world
  // position based on the same constant.
  garage->transform()->SetPosition(kGaragePosition);
  GameObject* cam = garage->CreateChild("GarageCamera");
  cam->transform()->SetLocalPosition({0, 2.4f, -8.5f});
  // From 8.5 back and 2.4 up, the camera looks at a point 0.9 above the floor, a downward tilt of
  // about 10 degrees.
  cam->transform()->LookAt(kGaragePosition + Vector3(0, 0.9f, 0));
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->depth = 1;  // over the level's view
  camera->fieldOfView = 38;
  camera->farClipPlane = 80;
  camera->clearFlags = eng::Camera::ClearFlags::SolidColor;
  camera->backgroundColor = eng::Color(0.12f, 0.14f, 0.2f, 1);

  eng::render::MeshBuilder floor;
  floor.Plane(Vector3(0), Vector2(40, 40), 1);
  AddMesh(garage, "GarageFloor", floor, Paint("GarageFloor", eng::Color(0.32f, 0.34f, 0.4f, 1)));
  eng::render::MeshBuilder wall;
  // Back wall and two side walls, each 10 high and centred at 5 so they stand on the floor. The
  // side the camera looks from has no wall.
  wall.Box({0, 5, 9}, {40, 10, 0.5f});
  wall.Box({-10, 5, 0}, {0.5f, 10, 40});
  wall.Box({10, 5, 0}, {0.5f, 10, 40});
  AddMesh(garage, "GarageWalls", wall, Paint("GarageWalls", eng::Color(0.22f, 0.24f, 0.32f, 1)));
  eng::render::MeshBuilder stand;
  // Centred at 0.12 and 0.24 thick, so its top is at 0.24. The turntable's height below has to
  // match, or cars would float or sink.
  stand.Cylinder({0, 0.12f, 0}, eng::vec3::up, 3.2f, 0.24f, 40);
  AddMesh(garage, "Stand", stand, Paint("Stand", eng::Color(0.85f, 0.6f, 0.2f, 1)));

  GameObject* turntable = garage->CreateChild("Turntable");
  turntable->transform()->SetLocalPosition({0, 0.24f, 0});
  auto* spin = turntable->AddComponent<RotateItem>();
  spin->axis = RotateAxis::Y;
  spin->speed = -0.5f;  // 30 degrees a second
  // Makes room for ids 0 to 24, one entry for each car template.
  shop->CarList.resize(CarCount);
  // The callback outlives this function, so it keeps a handle and not a raw pointer. If the
  // turntable is gone, Get gives null and the callback returns null.
  eng::Handle<GameObject> table(turntable);
  shop->MakeDisplayCar = [table](int id) -> GameObject* {
    GameObject* on = table.Get();
    return on ? BuildCarDisplay(*on, id) : nullptr;
  };
  // With the garage off, its camera doesn't draw over the level. Whoever opens the shop has to
  // switch it on.
  garage->SetActive(false);
  return garage;
}

// ---------------------------------------------------------------------------------------

void BuildCarShop(GameObject* popupCanvas, const std::vector<GameObject*>& hide, Text* balance) {
  GameObject* panel = nullptr;
  PopupBase* base = MakeClearPopup(popupCanvas, "PopupCar", panel);
  auto* shop = base->gameObject()->AddComponent<PopupCar>();
  shop->PopupBase = base;
  // This curve belongs to the shop component. The PopupBase made above is Static and doesn't use
  // one from here.
  shop->Curve = eng::AnimationCurve::EaseInOut();

  Header(panel, "Title", "CARS", 560, 460);
  CloseButton(panel, {-870, 450}, [] { PopupCar::Instance()->Hide(); });
  shop->TxtGameGold = balance;  // the menu's balance stays in view over the shop

  // The buy panel and the equip button share the spot {690, 60} and both start hidden, so the shop
  // can show whichever fits the selected car.
  GameObject* buy = eng::ui::CreateRect(panel, "CarBuyPanel", {440, 300}, {690, 60})->gameObject();
  shop->CarBuyPanel = buy;
  shop->TxtGold = PriceButton(buy, {0, 75}, [] { PopupCar::Instance()->OnClickBuyGold(); });
  GameObject* ads = nullptr;
  shop->TxtNumberAds = AdButton(buy, "ButtonWatchAds", "TxtNumberAds", {0, -75}, {420, 130},
                                [] { PopupCar::Instance()->OnClickWatchVideo(); }, &ads);
  shop->ButtonWatchAds = ads;
  buy->SetActive(false);
  Button* equip = BigButton(panel, "EquipPanel", {420, 130}, "button_orange", "Label", "EQUIP",
                            {690, 60}, [] { PopupCar::Instance()->OnClickEquip(); });
  shop->EquipPanel = equip->gameObject();
  equip->gameObject()->SetActive(false);

  // The row's container rests at local Y 0 (the screen's middle); the row is at its bottom.
  GameObject* content = eng::ui::CreateRect(panel, "Content", {1920, 1080})->gameObject();
  // PopupCar gets the container and not the row, so moving it carries the row along while the row
  // keeps its own offset.
  shop->Content = content->transform();
  constexpr float kSlot = 210, kGap = 24;
  const int count = static_cast<int>(CarModels::CarList().size());
  // The row covers y -520 to -260, which leaves 20 below it on a 1080 high container.
  SlotRowView row = MakeSlotRow(content, "Scroll", {1840, 260}, {0, -390}, count, kSlot, kGap);
  shop->Scroll = row.Scroll;
  const eng::ui::SpriteAtlas atlas = CarAtlas();
  // Slots are added in list order, so the index in the object's name is also the car's index.
  for (int i = 0; i < count; ++i) shop->Slots.emplace_back(MakeSlot<CarSlot>(row, "CarSlot", i, kSlot, kGap, atlas));

  for (GameObject* go : hide) shop->HideList.emplace_back(go);
  const Vector3 spots[2] = {{-6, -2, 18}, {6, -2, 18}};
  const eng::Color colors[2] = {eng::Color(1, 0.8f, 0.2f, 1), eng::Color(0.4f, 0.8f, 1, 1)};
  // The garage comes before the effects because they are parented to its camera. As its children
  // they are also off while the garage is off.
  GameObject* garage = BuildGarage(shop);
  shop->CarGarage = garage;
  GameObject* garageCamera = garage->transform()->Find("GarageCamera")->gameObject();
  for (int i = 0; i < 2; ++i)
    shop->Effects.emplace_back(
        Effect(garageCamera, "CarEffect" + std::to_string(i), spots[i], colors[i], false));
}

// Builds the wheel shop as an ordinary popup with a backdrop. It shows a large flat picture of the
// wheel, so it needs no garage or camera.
void BuildSteeringShop(GameObject* popupCanvas) {
  GameObject* panel = nullptr;
  PopupBase* base = MakePopup(popupCanvas, "PopupSteeringWheel", {1560, 960}, 0.6f, panel);
  auto* shop = base->gameObject()->AddComponent<PopupSteeringWheel>();
  shop->PopupBase = base;
  // Set before the slots are made, since they are given this same atlas.
  shop->Atlas = SteeringAtlas();
  Header(panel, "Title", "WHEELS", 600, 420);
  CloseButton(panel, {720, 420}, [] { PopupSteeringWheel::Instance()->Hide(); });

  Image* stage = Sliced(panel, "IconStage", {470, 470}, "panel_dark", 30);
  Rect(stage->gameObject())->SetAnchoredPosition({-330, 90});
  shop->Icon = Picture(stage->gameObject(), "Icon", {420, 420}, "steering_wheel_0");

  // Shares its place with ButtonEquip below. Both start hidden, as in the car shop.
  GameObject* buy = eng::ui::CreateRect(panel, "GroupBuy", {440, 300}, {330, 90})->gameObject();
  shop->GroupBuy = buy;
  shop->TxtGold = PriceButton(buy, {0, 75}, [] { PopupSteeringWheel::Instance()->OnClickBuyGold(); });
  shop->TxtWatchAds = AdButton(buy, "ButtonWatchAds", "TxtWatchAds", {0, -75}, {420, 130},
                               [] { PopupSteeringWheel::Instance()->OnClickWatchVideo(); });
  buy->SetActive(false);
  Button* equip = BigButton(panel, "ButtonEquip", {420, 130}, "button_orange", "Label", "EQUIP",
                            {330, 90}, [] { PopupSteeringWheel::Instance()->OnClickEquip(); });
  shop->ButtonEquip = equip->gameObject();
  equip->gameObject()->SetActive(false);

  constexpr float kSlot = 190, kGap = 30;
  const int count = static_cast<int>(SteeringModels::SteeringList().size());
  // The height is taken from PopupSteeringWheel, so the component can work from the same resting
  // position.
  SlotRowView row = MakeSlotRow(panel, "Content", {1400, 240}, {0, PopupSteeringWheel::RowY}, count,
                                kSlot, kGap);
  // Here Content is the scrolling view itself, not a container around it as in the car shop.
  shop->Content = row.Scroll->transform();
  for (int i = 0; i < count; ++i)
    shop->Slots.emplace_back(
        MakeSlot<SteeringSlot>(row, "SteeringSlot", i, kSlot, kGap, shop->Atlas));
}

// Builds the decor shop without a PopupBase: DecorShowroomUI gets the full-screen panel directly.
// The component sits on the root, which stays active while the panel is hidden.
void BuildDecorShowroom(GameObject* popupCanvas, const std::vector<GameObject*>& hide) {
  GameObject* root = Stretched(popupCanvas, "DecorShowroom");
  auto* showroom = root->AddComponent<DecorShowroomUI>();
  Image* blocker = eng::ui::CreateImage(root, "Panel", Vector2(0), "white");
  Rect(blocker->gameObject())->Stretch();
  // Invisible, yet it still takes the taps meant for what lies behind it.
  blocker->color = Vector4(0, 0, 0, 0);
  GameObject* panel = blocker->gameObject();
  showroom->Panel = panel;

  Header(panel, "Title", "DECOR", 560, 460);
  CloseButton(panel, {-870, 450}, [] { DecorShowroomUI::Instance()->Hide(); });
  GameObject* buy = eng::ui::CreateRect(panel, "DecorBuyPanel", {440, 300}, {690, 60})->gameObject();
  showroom->DecorBuyPanel = buy;
  showroom->TxtGold = PriceButton(buy, {0, 75}, [] { DecorShowroomUI::Instance()->OnClickBuyGold(); });
  showroom->TxtNumberAds = AdButton(buy, "ButtonWatchAds", "TxtNumberAds", {0, -75}, {420, 130},
                                    [] { DecorShowroomUI::Instance()->OnClickWatchAds(); });
  buy->SetActive(false);

  constexpr float kSlot = 190, kGap = 22;
  const int count = static_cast<int>(DecorModels::DecorList().size());
  SlotRowView row = MakeSlotRow(panel, "Scroll", {1840, 240}, {0, -400}, count, kSlot, kGap);
  const eng::ui::SpriteAtlas atlas = DecorAtlas();
  for (int i = 0; i < count; ++i)
    showroom->Slots.emplace_back(MakeSlot<DecorSlot>(row, "DecorSlot", i, kSlot, kGap, atlas));
  for (GameObject* go : hide) showroom->UiList.emplace_back(go);
  panel->SetActive(false);

  // Placed on the root and not on the panel, so it isn't switched off together with the showroom.
  auto* decors = root->AddComponent<DecorUIManager>();
  decors->Count = count;
  // The path must match the keys made in RegisterDecorTemplates: id 3 loads "decor/cs_3".
  decors->LoadDecor = [](int id) { return eng::Resources::Load("decor/cs_" + std::to_string(id)); };
}

/// The menu's extra buttons, DECOR beside CARS and GIFT beside WHEELS (clear of the hints
/// above the wheel), and the badge of the car button.
void BuildMenuButtons(GameObject* canvas, HudManager* hud) {
  Button* decor = LabelButton(canvas, "ButtonDecor", {240, 120}, "button_blue", "DECOR",
                              [] { DecorShowroomUI::Instance()->Show(); });
  // DECOR and GIFT sit 140 apart in height and are 120 high, which leaves 20 between them.
  Anchor(Rect(decor->gameObject()), {0, 1}, {0, 1}, {300, -150});
  hud->MenuList.emplace_back(decor->gameObject());

  // The plain Gift object carries the component and the button is its child. ButtonGiftUI can
  // therefore hide the button without switching itself off, and the menu list holds the outer
  // object.
  GameObject* gift = eng::ui::CreateRect(canvas, "Gift", {240, 120})->gameObject();
  Anchor(Rect(gift), {0, 1}, {0, 1}, {300, -290});
  auto* giftUi = gift->AddComponent<ButtonGiftUI>();
  Button* giftButton = LabelButton(gift, "ButtonGift", {240, 120}, "button_yellow", "GIFT",
                                   [] { eng::FindObjectOfType<ButtonGiftUI>()->OnClickGift(); });
  giftUi->Button = giftButton->gameObject();
  hud->MenuList.emplace_back(gift);

  // A canvas without a ButtonCar simply gets no badge. The badge starts hidden and ButtonCarUI
  // holds it.
  if (eng::Transform* carButton = canvas->transform()->Find("ButtonCar")) {
    Image* badge = Picture(carButton->gameObject(), "Notify", {54, 54}, "circle", {110, 50});
    badge->color = Vector4(0.95f, 0.2f, 0.2f, 1);
    Label(badge->gameObject(), "Mark", "!", {54, 54}, 42);
    badge->gameObject()->SetActive(false);
    carButton->gameObject()->AddComponent<ButtonCarUI>()->Notify = badge->gameObject();
  }
}

// ---------------------------------------------------------------------------------------
// Car offers.

/// Icons of cars 1..15, car k at index k - 1, built hidden.
void OfferIcons(GameObject* panel, Vector2 at, float size, std::vector<eng::Handle<GameObject>>& out) {
  // The icons all lie on the same spot, so the popup should show one at a time. The ids start at
  // 1, which leaves out car 0.
  for (int id = 1; id <= kFreeCarCount; ++id) {
    Image* icon = Picture(panel, "Car" + std::to_string(id), {size, size}, "car_" + std::to_string(id), at);
    icon->gameObject()->SetActive(false);
    out.emplace_back(icon->gameObject());
  }
}

void BuildFreeCar(GameObject* canvas, GameObject* camera) {
  GameObject* panel = nullptr;
  PopupBase* base = MakePopup(canvas, "PopupFreeCar", {1000, 800}, 0.6f, panel);
  auto* free = base->gameObject()->AddComponent<PopupFreeCar>();
  free->PopupBase = base;
  Header(panel, "Title", "FREE CAR", 640, 365);
  OfferIcons(panel, {0, 150}, 300, free->CarList);
  Text* hint = Label(panel, "TxtHint", "WIN LEVELS TO UNLOCK A NEW CAR", {900, 70}, 44);
  hint->color = kInk;
  Rect(hint->gameObject())->SetAnchoredPosition({0, -30});

  Image* bar = Sliced(panel, "ProgressBar", {660, 70}, "bar_bg", 15);
  Rect(bar->gameObject())->SetAnchoredPosition({0, -110});
  // The fill is 10 smaller than its trough both ways, for a border of 5. It is anchored at the
  // left, where progress begins.
  Image* fill = Sliced(bar->gameObject(), "Bar", {650, 60}, "bar_fill", 13);
  Anchor(Rect(fill->gameObject()), {0, 0.5f}, {0, 0.5f}, {5, 0});
  free->Bar = fill->transform();
  free->TxtLevel = Label(bar->gameObject(), "TxtLevel", "0/3", {300, 70}, 48);

  GameObject* claim = nullptr;
  // The button comes back through `claim` and the label as the return value, whose default text is
  // replaced at once.
  AdButton(panel, "ButtonClaim", "TxtClaim", {0, -230}, {520, 130},
           [] { PopupFreeCar::Instance()->OnClickClaim(); }, &claim)
      ->text = "CLAIM";
  free->ButtonClaim = claim;
  claim->SetActive(false);
  Button* touch = BigButton(panel, "ButtonTouch", {660, 110}, "button_green", "TxtTouch",
                            PopupFreeCar::TouchText, {0, -350},
                            [] { PopupFreeCar::Instance()->OnClickTouch(); });
  free->ButtonTouch = touch->gameObject();
  // Found by the name given to BigButton just above, and used without a check, so the two names
  // must stay equal.
  free->TxtTouch = touch->transform()->Find("TxtTouch")->gameObject()->GetComponent<Text>();
  touch->gameObject()->SetActive(false);
  // One burst on each side: i = 0 at x -18 and i = 1 at x 18.
  for (int i = 0; i < 2; ++i)
    free->EffectList.emplace_back(Effect(camera, "FreeCarFireworks" + std::to_string(i),
                                         {i == 0 ? -18.0f : 18.0f, -12, 32},
                                         eng::Color(1, 0.8f, 0.3f, 1), false));
}

void BuildClaimCar(GameObject* canvas, GameObject* camera) {
  GameObject* panel = nullptr;
  PopupBase* base = MakePopup(canvas, "PopupClaimCar", {1000, 800}, 0.6f, panel);
  auto* claim = base->gameObject()->AddComponent<PopupClaimCar>();
  claim->PopupBase = base;
  Header(panel, "Title", "NEW CAR UNLOCKED", 760, 365);
  OfferIcons(panel, {0, 120}, 320, claim->CarList);

  // Both claim buttons have the same place and size, as alternatives for the two-ad and the
  // one-step claim. Neither is hidden here, so PopupClaimCar has to choose between them.
  GameObject* two = nullptr;
  AdButton(panel, "ButtonClaim", "TxtClaim", {0, -150}, {560, 130},
           [] { PopupClaimCar::Instance()->OnClickClaim(); }, &two)
      ->text = "CLAIM (2 ADS)";
  claim->ButtonClaim = two;
  GameObject* one = nullptr;
  AdButton(panel, "ButtonClaimFree", "TxtClaimFree", {0, -150}, {560, 130},
           [] { PopupClaimCar::Instance()->OnClickClaimFree(); }, &one)
      ->text = "CLAIM";
  claim->ButtonClaimFree = one;
  Button* lose = BigButton(panel, "ButtonLoseIt", {420, 100}, "button_grey", "Label", "LOSE IT",
                           {0, -300}, [] { PopupClaimCar::Instance()->OnClickLoseIt(); });
  claim->ButtonLoseIt = lose->gameObject();
  // Covers y -285 to -175, across the lower part of the claim buttons and the top of LOSE IT. It
  // starts hidden because it takes their place.
  Button* touch = BigButton(panel, "Touch", {660, 110}, "button_green", "Label", "TOUCH TO CONTINUE",
                            {0, -230}, [] { PopupClaimCar::Instance()->OnClickTouch(); });
  claim->Touch = touch->gameObject();
  touch->gameObject()->SetActive(false);
  for (int i = 0; i < 2; ++i)
    claim->Effects.emplace_back(Effect(camera, "ClaimCarFireworks" + std::to_string(i),
                                       {i == 0 ? -18.0f : 18.0f, -12, 32},
                                       eng::Color(0.5f, 1, 0.5f, 1), false));
}

// Builds the gift popup for a single car. It has one icon and an atlas to draw it from, where the
// two offers above keep a list of 15 prepared icons.
void BuildCarClaim(GameObject* canvas) {
  GameObject* panel = nullptr;
  PopupBase* base = MakePopup(canvas, "PopupCarClaim", {900, 720}, 0.6f, panel);
  auto* claim = base->gameObject()->AddComponent<PopupCarClaim>();
  claim->PopupBase = base;
  claim->Atlas = CarAtlas();
  Header(panel, "Title", "GIFT CAR", 600, 325);
  CloseButton(panel, {410, 320}, [] { PopupCarClaim::Instance()->Hide(); });
  claim->Icon = Picture(panel, "Icon", {340, 340}, "car_1", {0, 60});
  // The button pointer is left out because PopupCarClaim isn't given the button to switch.
  AdButton(panel, "ButtonClaim", "TxtClaim", {0, -230}, {520, 130},
           [] { PopupCarClaim::Instance()->OnClickClaim(); })
      ->text = "CLAIM";
}

void BuildDecorTemplate(GameObject& root, int id) {
  const std::string path = eng::AssetPath("decor/cs_" + std::to_string(id) + ".glb");
  std::string error;
  std::error_code ec;
  // Loading is tried only if the file exists. A missing file therefore leaves `error` empty and
  // gives the box silently, while a file that fails to load also logs its reason. The error_code
  // form keeps the existence check from throwing.
  if (std::filesystem::exists(path, ec) && eng::render::LoadGltf(path, root, error)) return;
  if (!error.empty()) eng::Log::Warning("Decoration " + std::to_string(id) + ": " + error + "; drawn as a box");
  eng::render::MeshBuilder box;
  // Half a unit in size and centred at 0.25, so the box stands on the ground like a model would.
  box.Box({0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  AddMesh(&root, "Decor", box, Paint("Decor", eng::Color(0.9f, 0.8f, 0.2f, 1)));
}

}  // namespace

// Called from BuildPopups with the popups' own canvas, so these offers appear above the shops.
// `camera` may be null, which Effect handles.
void BuildRewardPopups(GameObject* popupCanvas, GameObject* camera) {
  BuildFreeCar(popupCanvas, camera);
  BuildClaimCar(popupCanvas, camera);
  BuildCarClaim(popupCanvas);
}

// Entry point for the shops. `canvas` is the interface that holds the menu buttons, and the shops
// themselves go on a new canvas at order 9, one below the popups' 10.
void BuildShops(GameObject* canvas, HudManager* hud, const std::vector<GameObject*>& hideWhileOpen) {
  // Over the interface, under the popups (a shop's notice shows over the shop).
  GameObject* popupCanvas =
      eng::ui::CreateCanvas("CanvasShop", kPopupSortingOrder - 1)->gameObject();
  // Must run before the lookups below, which find the two buttons it creates.
  BuildMenuButtons(canvas, hud);
  // A copy, because the caller's list is const and the two new buttons are added to it.
  std::vector<GameObject*> hide = hideWhileOpen;
  for (const char* name : {"ButtonDecor", "Gift"})
    if (eng::Transform* t = canvas->transform()->Find(name)) hide.push_back(t->gameObject());
  eng::Transform* gold = canvas->transform()->Find("PanelGoldMenu/TxtGold");
  // The balance is optional: without that label on the canvas the car shop gets null.
  BuildCarShop(popupCanvas, hide, gold ? gold->gameObject()->GetComponent<Text>() : nullptr);
  BuildSteeringShop(popupCanvas);
  // The showroom shows its whole list again on closing, so it leaves out the hints that are
  // only up on some levels.
  std::vector<GameObject*> always;
  // The name is read from each entry, so the list must not contain null. The car shop still gets
  // the full list.
  for (GameObject* go : hide)
    if (go->name != "HandTutorial" && go->name != "ChangeCameraView") always.push_back(go);
  BuildDecorShowroom(popupCanvas, always);
}

void RegisterDecorTemplates() {
  // Registering builds nothing yet; the builder runs when the template is loaded. `id` is captured
  // by value because the loop variable is gone by then.
  for (int id = 0; id < static_cast<int>(DecorModels::DecorList().size()); ++id)
    eng::Resources::Register("decor/cs_" + std::to_string(id),
                             [id](GameObject& root) { BuildDecorTemplate(root, id); });
}

}  // namespace game
