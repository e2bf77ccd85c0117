/*
 * Drives the car shop through taps and drags, as a player would, and checks the panels shown, the
 * car on the start line and the stored record. The tests open the menu with a given record, enter
 * the shop and pick a slot, then buy with gold, unlock with an ad or equip. A purchase must reach
 * the store in one write and also equip the car. Because sliding and scrolling take time, the
 * helpers let it pass before they tap.
 */
#include <algorithm>

#include "engine/input/screen.h"
#include "engine/ui/scroll_rect.h"
#include "game/ads/ads_reward_id.h"
#include "game/save/car_models.h"
#include "game/shops/popup_car.h"
#include "tests/game/shops/shop_fixture.h"

namespace test {
namespace {

using game::CarModels;
using game::PopupCar;

constexpr const char* kShop = "CanvasShop/PopupCar/PanelMain";
const std::string kBuy = std::string(kShop) + "/CarBuyPanel";
const std::string kRow = std::string(kShop) + "/Content/Scroll/Row";

class CarShopTest : public ShopTest {
 protected:
  static std::string Slot(int id) { return kRow + "/CarSlot" + std::to_string(id); }
  static bool DisplayCarShown(int id) {
    return Shown("CarGarage/Turntable/DisplayCar" + std::to_string(id));
  }
  // Gives -1 when no car stands in the scene, a value that no slot has.
  static int SpawnedId() { return Car() ? Car()->id : -1; }
  /// Opens the shop with the CARS button and waits for the row to slide in.
  static void OpenShop() {
    Tap("Canvas/ButtonCar");
    // The extra 0.05 s lets the slide end before anything is tapped, since a moving slot could be
    // missed.
    Seconds(PopupCar::SlideTime + 0.05f);
  }
  /// Brings slot `id` into view, as a drag would, and taps it.
  static void TapSlot(int id) {
    auto* rect = eng::GameObject::Find(Slot(id))->GetComponent<eng::ui::RectTransform>();
    // A slot further along the row may lie outside the visible part, where a tap would not reach
    // it.
    PopupCar::Instance()->Scroll->CenterOn(rect);
    Frames(1);
    Tap(Slot(id));
  }
};

TEST_F(CarShopTest, OpeningSelectsAndCentresTheEquippedCarInTheGarage) {
  Open(R"("GameData":{"Gold":0,"MaxLevel":5},"CarData":{"CurrentCarId":4,"Owners":[0,4]})");
  Tap("Canvas/ButtonCar");
  EXPECT_TRUE(Shown("CarGarage/GarageCamera"));
  EXPECT_FALSE(Shown("Canvas/ButtonCar")) << "the menu hides behind the shop";
  EXPECT_TRUE(Shown(Slot(4) + "/ActivePanel"));
  EXPECT_TRUE(Shown(Slot(4) + "/EquipPanel"));
  EXPECT_FALSE(Shown(Slot(4) + "/LockPanel"));
  EXPECT_TRUE(Shown(Slot(5) + "/LockPanel"));
  EXPECT_FALSE(Shown(Slot(3) + "/ActivePanel"));
  EXPECT_TRUE(DisplayCarShown(4));
  EXPECT_FALSE(DisplayCarShown(0));
  EXPECT_FALSE(Shown(kBuy)) << "owned and equipped: no buy controls";
  EXPECT_FALSE(Shown(std::string(kShop) + "/EquipPanel")) << "nor the equip button";

  Seconds(0.15f);
  auto* scroll = PopupCar::Instance()->Scroll.Get();
  auto* slot4 = eng::GameObject::Find(Slot(4))->GetComponent<eng::ui::RectTransform>();
  // The centre is allowed to be 2 pixels off, so rounding in the layout does not fail the check.
  EXPECT_NEAR(slot4->ScreenCenter().x, eng::Screen::width() / 2.0f, 2) << "slot 4 centred";
  // Compares against the scroll view's own answer for this slot, so a clamped position near an end
  // of the row would also count as right.
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), scroll->NormalizedPositionToCenter(slot4, 0),
              1e-3f);
  Seconds(0.5f);
  EXPECT_NEAR(PopupCar::Instance()->Content->localPosition().y, 0, 1e-3f) << "the row slid in";

  Tap(std::string(kShop) + "/ButtonClose");
  EXPECT_FALSE(Shown("CarGarage/GarageCamera"));
  EXPECT_TRUE(Shown("Canvas/ButtonCar"));
}

TEST_F(CarShopTest, TheRowScrollsByDragAndKeepsGoingAfterAFling) {
  Open(R"("GameData":{"Gold":0,"MaxLevel":5})");
  Tap("Canvas/ButtonCar");
  Seconds(0.6f);
  auto* scroll = PopupCar::Instance()->Scroll.Get();
  const float start = scroll->horizontalNormalizedPosition();
  // The drag starts on a slot on purpose: the press lands on something that can be tapped, which
  // gives the last check its meaning.
  eng::Vector2 at = Centre(Slot(3));
  Down(at);
  // Six moves of 40 each end 240 to the left of the start. The finger is then lifted at that same
  // point, so the release adds no distance of its own.
  for (int i = 1; i <= 6; ++i) MoveTo(at - eng::Vector2(40.0f * i, 0));
  const float released = scroll->horizontalNormalizedPosition();
  Up(at - eng::Vector2(240, 0));
  EXPECT_GT(released, start) << "dragging left shows the cars further on";
  // No finger is down now, so further movement can come only from the speed the row had when
  // released.
  Seconds(0.3f);
  EXPECT_GT(scroll->horizontalNormalizedPosition(), released) << "the fling carries on";
  EXPECT_FALSE(Shown(Slot(3) + "/ActivePanel")) << "a drag selects nothing";
}

TEST_F(CarShopTest, GoldBuysCarSevenAtExactlyItsPriceAndNotAtOneLess) {
  // One gold below the price of 80000.
  Open(R"("GameData":{"Gold":79999,"MaxLevel":5})");
  OpenShop();
  TapSlot(7);
  EXPECT_TRUE(Shown(Slot(7) + "/ActivePanel"));
  EXPECT_FALSE(Shown(Slot(0) + "/ActivePanel"));
  EXPECT_TRUE(DisplayCarShown(7));
  EXPECT_EQ(TextOf(kBuy + "/ButtonGold/TxtGoldRow/TxtGold"), "80000");
  EXPECT_EQ(TextOf(kBuy + "/ButtonWatchAds/TxtNumberAds"), "UNLOCK");

  Tap(kBuy + "/ButtonGold");
  EXPECT_TRUE(Shown("CanvasPopup/PopupConfirm/PanelMain"));
  EXPECT_EQ(TextOf("CanvasPopup/PopupConfirm/PanelMain/TxtMessage"), "NOT ENOUGH GOLD");
  EXPECT_EQ(TextOf("CanvasPopup/PopupConfirm/PanelMain/Title/TxtTitle"), "NOTICE");
  // The notice asks nothing, so it has a single button to close it.
  EXPECT_FALSE(Shown("CanvasPopup/PopupConfirm/PanelMain/ButtonNo"));
  EXPECT_EQ(StoredGold(), 79999);
  EXPECT_FALSE(CarModels::IsBuy(7));
  Tap("CanvasPopup/PopupConfirm/PanelMain/ButtonYes");

  // SetGold adds to the balance and does not replace it: 79999 + 1 gives exactly the price, and
  // the purchase below leaves 0.
  game::GameModels::SetGold(1);
  // Capturing starts after the gold was added, because that change is saved with a write of its
  // own.
  eng::TraceCapture trace;
  Tap(kBuy + "/ButtonGold");
  EXPECT_EQ(RecordWrites(trace), 1) << "price and car in one write";
  EXPECT_EQ(StoredGold(), 0);
  // Buying also equips the car, without a tap on the equip button.
  EXPECT_EQ(Stored()["CarData"]["CurrentCarId"], 7);
  auto owners = Stored()["CarData"]["Owners"].get<std::vector<int>>();
  EXPECT_EQ(std::count(owners.begin(), owners.end(), 7), 1);
  EXPECT_EQ(SpawnedId(), 7) << "the new car stands at the start line";
  EXPECT_FALSE(Shown(Slot(7) + "/LockPanel"));
  EXPECT_TRUE(Shown(Slot(7) + "/EquipPanel"));
  EXPECT_FALSE(Shown(Slot(0) + "/EquipPanel"));
  EXPECT_FALSE(Shown(kBuy));
  EXPECT_EQ(TextOf("Canvas/PanelGoldMenu/TxtGold"), "0");
  EXPECT_TRUE(Shown("CarGarage/GarageCamera/CarEffect0"));
  // 1.4 s is just before the end of the effects, and the further 0.2 s brings the total to 1.6 s,
  // just after it.
  Seconds(1.4f);
  EXPECT_TRUE(Shown("CarGarage/GarageCamera/CarEffect0"));
  Seconds(0.2f);
  EXPECT_FALSE(Shown("CarGarage/GarageCamera/CarEffect0")) << "the effects end after 1.5 s";

  // A second tap that reaches the handler (the button is gone) sells nothing twice.
  game::GameModels::SetGold(90000);
  PopupCar::Instance()->OnClickBuyGold();
  // 90000 would pay for the car again, so an unchanged balance shows that ownership stopped the
  // sale and not a lack of gold.
  EXPECT_EQ(StoredGold(), 90000);
}

TEST_F(CarShopTest, OneAdUnlocksCarThreeOnlyForItsOwnLatestRequest) {
  Open(R"("GameData":{"Gold":0,"MaxLevel":5})");
  OpenShop();
  TapSlot(3);
  Tap(kBuy + "/ButtonWatchAds");
  // The reward id carries the car's id, so requests for different cars can be told apart.
  EXPECT_EQ(game::AdsManager::Instance()->RewardId(), game::AdsRewardID::BuyCar + 3);
  EXPECT_FALSE(CarModels::IsBuy(3)) << "no ad ready: nothing happens";
  // Kept as a copy, because the next request replaces the manager's callback.
  auto earlier = game::AdsManager::Instance()->RewardCallback;
  Grant(game::AdsRewardID::BuyCar + 4);
  EXPECT_FALSE(CarModels::IsBuy(3)) << "another reward id";

  TapSlot(5);
  Tap(kBuy + "/ButtonWatchAds");
  // The old callback gets the very id it was made for and must still do nothing. Matching the id
  // is therefore not enough; the request must also be the latest one.
  earlier(game::AdsRewardID::BuyCar + 3);
  EXPECT_FALSE(CarModels::IsBuy(3)) << "a late callback of a replaced request";

  TapSlot(3);
  Tap(kBuy + "/ButtonWatchAds");
  // A new request for car 3 makes its grant valid again, although an earlier request for it was
  // replaced.
  Grant(game::AdsRewardID::BuyCar + 3);
  EXPECT_TRUE(CarModels::IsBuy(3));
  EXPECT_EQ(CarModels::GetCarData().CurrentCarId, 3);
  EXPECT_EQ(SpawnedId(), 3);
  ASSERT_TRUE(CarModels::GetWatchAds(3));
  EXPECT_EQ(CarModels::GetWatchAds(3)->NumberAds, 1) << "the ad entry stays";
  // Repeating the grant without a new request must not count a second ad.
  Grant(game::AdsRewardID::BuyCar + 3);
  EXPECT_EQ(CarModels::GetWatchAds(3)->NumberAds, 1) << "one grant per request";
  EXPECT_FALSE(Shown(kBuy));
}

TEST_F(CarShopTest, EquippingAnOwnedCarSwapsTheCarAndAsksForAnInterstitial) {
  Open(R"("GameData":{"Gold":0,"MaxLevel":5},"CarData":{"CurrentCarId":0,"Owners":[0,2]})");
  OpenShop();
  // Car 0 is owned and equipped, so neither buying nor an ad is offered for it.
  TapSlot(0);
  EXPECT_FALSE(Shown(kBuy));
  EXPECT_FALSE(Shown(std::string(kShop) + "/ButtonWatchAds")) << "car 0 has no ad button";
  TapSlot(2);
  EXPECT_FALSE(Shown(kBuy));
  ASSERT_TRUE(Shown(std::string(kShop) + "/EquipPanel"));
  // Starts before the tap, so the ad request made while equipping is caught.
  eng::TraceCapture trace;
  Tap(std::string(kShop) + "/EquipPanel");
  EXPECT_EQ(SpawnedId(), 2);
  EXPECT_EQ(Stored()["CarData"]["CurrentCarId"], 2);
  EXPECT_FALSE(Shown(std::string(kShop) + "/EquipPanel"));
  EXPECT_TRUE(Shown(Slot(2) + "/EquipPanel"));
  EXPECT_FALSE(Shown(Slot(0) + "/EquipPanel"));
  bool inter = false;
  // Other ad events may be in the trace as well, so the loop looks for one that is both an
  // interstitial and a request.
  for (auto& e : trace.OfType("ad")) inter |= e["format"] == "interstitial" && e["what"] == "request";
  EXPECT_TRUE(inter);
}

TEST_F(CarShopTest, TheCarButtonsBadgeShowsOnceALevelIsWon) {
  // MaxLevel 1 is the value a fresh record has, before any win. Opening again with 2 below stands
  // for a start after the first win.
  Open(R"("GameData":{"Gold":0,"MaxLevel":1})");
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/ButtonCar/Notify"));
  Open(R"("GameData":{"Gold":0,"MaxLevel":2})");
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/ButtonCar/Notify"));
}

}  // namespace
}  // namespace test
