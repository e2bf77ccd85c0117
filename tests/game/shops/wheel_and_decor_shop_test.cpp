/*
 * Plays the wheel shop and the decoration showroom through taps on the main scene, then checks the
 * labels, the stored record and what the player sees while driving. Each test first calls Open,
 * which writes the record and loads the scene, and then opens its shop. Tapping an ad button gives
 * nothing by itself: the reward arrives when Grant calls the ad manager's callback with a base id
 * plus the item's index.
 */
#include "game/ads/ads_reward_id.h"
#include "game/car/car_decor.h"
#include "game/controls/controller_steer_wheel.h"
#include "game/save/decor_models.h"
#include "game/save/steering_models.h"
#include "game/shops/decor_showroom_ui.h"
#include "game/shops/popup_steering_wheel.h"
#include "tests/game/shops/shop_fixture.h"

namespace test {
namespace {

using game::AdsRewardID;
using game::DecorModels;
using game::SteeringModels;

const std::string kWheels = "CanvasShop/PopupSteeringWheel/PanelMain";
const std::string kDecor = "CanvasShop/DecorShowroom/Panel";

class WheelShopTest : public ShopTest {
 protected:
  // Slot(2) gives "CanvasShop/PopupSteeringWheel/PanelMain/Content/Row/SteeringSlot2".
  static std::string Slot(int id) { return kWheels + "/Content/Row/SteeringSlot" + std::to_string(id); }
  /// Opens the shop with the WHEELS button and waits for the row to slide in.
  static void OpenShop() {
    Tap("Canvas/ButtonSteeringWheel");
    // Tap aims at the centre a slot has at that moment, so the row must be at rest; 0.05 s carries
    // the wait past the end of the slide.
    Seconds(game::PopupSteeringWheel::SlideTime + 0.05f);
  }
  static std::string DrivingWheelSprite() {
    return game::ControllerSteerWheel::Instance()->SteeringWheelIcon->sprite.name;
  }
};

TEST_F(WheelShopTest, AFreshInstallOwnsWheelZeroAndPricesTheOthers) {
  Open(R"("GameData":{"Gold":0,"MaxLevel":1})");
  OpenShop();
  EXPECT_TRUE(Shown(Slot(0) + "/EquipPanel"));
  EXPECT_TRUE(Shown(Slot(0) + "/ActivePanel"));
  for (int id = 1; id <= 4; ++id) EXPECT_TRUE(Shown(Slot(id) + "/LockPanel")) << id;
  Tap(Slot(2));
  EXPECT_EQ(TextOf(kWheels + "/GroupBuy/ButtonGold/TxtGoldRow/TxtGold"), "20000");
  EXPECT_EQ(TextOf(kWheels + "/GroupBuy/ButtonWatchAds/TxtWatchAds"), "UNLOCK");
  EXPECT_EQ(eng::GameObject::Find(kWheels + "/IconStage/Icon")->GetComponent<eng::ui::Image>()->sprite.name,
            "steering_wheel_2");
}

// The price equals the gold held, so 10000 - 10000 must be accepted and leave 0.
TEST_F(WheelShopTest, ExactlyTenThousandBuysWheelOneAndTheDrivingWheelChangesAtOnce) {
  Open(R"("GameData":{"Gold":10000,"MaxLevel":2})");
  EXPECT_EQ(DrivingWheelSprite(), "steering_wheel_0");
  OpenShop();
  Tap(Slot(1));
  // Capture begins after the slot is selected, so the single write counted below belongs to the
  // purchase and has to hold both the new gold and the new wheel.
  eng::TraceCapture trace;
  Tap(kWheels + "/GroupBuy/ButtonGold");
  EXPECT_EQ(RecordWrites(trace), 1);
  EXPECT_EQ(StoredGold(), 0);
  EXPECT_EQ(Stored()["SteeringData"]["CurrentSteeringId"], 1);
  EXPECT_EQ(DrivingWheelSprite(), "steering_wheel_1");
  EXPECT_TRUE(Shown(Slot(1) + "/EquipPanel"));
  EXPECT_FALSE(Shown(Slot(0) + "/EquipPanel"));
  EXPECT_FALSE(Shown(kWheels + "/GroupBuy"));
  EXPECT_FALSE(Shown(kWheels + "/ButtonEquip"));
  // Counts over the whole capture so far, so the second call below includes whatever the first one
  // saw.
  auto inters = [&trace] {
    int n = 0;
    for (auto& e : trace.OfType("ad")) n += e["format"] == "interstitial" && e["what"] == "request";
    return n;
  };
  EXPECT_EQ(inters(), 0) << "buying shows no interstitial";

  // Wheel 0 is owned but no longer worn, the state in which ButtonEquip is offered.
  Tap(Slot(0));
  Tap(kWheels + "/ButtonEquip");
  EXPECT_EQ(DrivingWheelSprite(), "steering_wheel_0");
  EXPECT_EQ(inters(), 1) << "equipping does";
}

TEST_F(WheelShopTest, OneAdUnlocksAndEquipsWheelFour) {
  Open(R"("GameData":{"Gold":0,"MaxLevel":2})");
  OpenShop();
  Tap(Slot(4));
  Tap(kWheels + "/GroupBuy/ButtonWatchAds");
  // Both ids carry index 4 and differ only in their base, so the callback must not go by the index
  // alone.
  Grant(AdsRewardID::BuyDecor + 4);
  EXPECT_FALSE(SteeringModels::IsBuy(4)) << "a decoration's id";
  Grant(AdsRewardID::BuySteer + 4);
  EXPECT_TRUE(SteeringModels::IsBuy(4));
  EXPECT_EQ(DrivingWheelSprite(), "steering_wheel_4");
}

using DecorShowroomTest = ShopTest;

TEST_F(DecorShowroomTest, DecorationTwelveCountsThreeAdsThenIsBoughtAndWorn) {
  Open(R"("GameData":{"Gold":0,"MaxLevel":2})");
  Tap("Canvas/ButtonDecor");
  EXPECT_TRUE(Shown(kDecor + "/Scroll/Row/DecorSlot0/ActivePanel")) << "decoration 0 first";
  auto* showroom = game::DecorShowroomUI::Instance();
  // Selects through the slot object instead of a tap, so slot 12 need not be in view.
  showroom->Select(showroom->Slots[12].Get());
  EXPECT_EQ(TextOf(kDecor + "/DecorBuyPanel/ButtonWatchAds/TxtNumberAds"), "0/3");
  EXPECT_EQ(TextOf(kDecor + "/DecorBuyPanel/ButtonGold/TxtGoldRow/TxtGold"), "17000");
  for (const char* expected : {"1/3", "2/3"}) {
    Tap(kDecor + "/DecorBuyPanel/ButtonWatchAds");
    Grant(AdsRewardID::BuyDecor + 12);
    EXPECT_EQ(TextOf(kDecor + "/DecorBuyPanel/ButtonWatchAds/TxtNumberAds"), expected);
  }
  // Two of three ads leave it locked; the third grant both buys it and puts it on.
  EXPECT_FALSE(DecorModels::IsBuy(12));
  Tap(kDecor + "/DecorBuyPanel/ButtonWatchAds");
  Grant(AdsRewardID::BuyDecor + 12);
  EXPECT_TRUE(DecorModels::IsBuy(12));
  EXPECT_FALSE(Shown(kDecor + "/DecorBuyPanel"));
  EXPECT_FALSE(Shown(kDecor + "/Scroll/Row/DecorSlot12/LockPanel"));
  EXPECT_EQ(Stored()["DecorData"]["CurrentDecorId"], 12);
  auto* decor = Car()->GetComponentInChildren<game::CarDecor>(true);
  ASSERT_TRUE(decor);
  ASSERT_TRUE(decor->DecorSpawn()) << "the car wears it";

  Tap(kDecor + "/ButtonClose");
  Tap("Canvas/ButtonDecor");
  // The selection on opening is independent of what is worn: 12 is still the current decoration
  // here.
  EXPECT_TRUE(Shown(kDecor + "/Scroll/Row/DecorSlot0/ActivePanel")) << "reopening selects 0";
  EXPECT_FALSE(Shown(kDecor + "/Scroll/Row/DecorSlot12/ActivePanel"));

  // The next car spawned wears the remembered decoration.
  Manager()->LoadCar(0);
  Frames(2);
  // Fetched again because the earlier pointer belongs to the previous car.
  decor = Car()->GetComponentInChildren<game::CarDecor>(true);
  ASSERT_TRUE(decor && decor->DecorSpawn());
  EXPECT_EQ(decor->DecorSpawn()->transform()->localScale(), eng::Vector3(game::CarDecor::DecorScale));
  EXPECT_EQ(decor->DecorSpawn()->layer(), game::CarDecor::DecorLayer);
  eng::GameObject* worn = decor->DecorSpawn();
  decor->Add(-1);
  // Compares object addresses, so removing the decoration and spawning an equal one would fail
  // too.
  EXPECT_EQ(decor->DecorSpawn(), worn) << "Add(-1) keeps the decoration";
}

TEST_F(DecorShowroomTest, FiveThousandGoldBuysDecorationZeroOnceAndTheRemoveButtonDoesNothing) {
  Open(R"("GameData":{"Gold":5000,"MaxLevel":2})");
  Tap("Canvas/ButtonDecor");
  eng::TraceCapture trace;
  // No slot is tapped first because the showroom opens with decoration 0 selected.
  Tap(kDecor + "/DecorBuyPanel/ButtonGold");
  EXPECT_EQ(RecordWrites(trace), 1);
  EXPECT_EQ(StoredGold(), 0);
  EXPECT_TRUE(DecorModels::IsBuy(0));
  EXPECT_FALSE(Shown(kDecor + "/DecorBuyPanel"));
  // Refills the gold so that a second sale could be paid for; the handler is called directly
  // because the buy panel is now hidden.
  game::GameModels::SetGold(5000);
  game::DecorShowroomUI::Instance()->OnClickBuyGold();
  EXPECT_EQ(StoredGold(), 5000) << "sold once";
  const auto before = Stored();
  game::DecorShowroomUI::Instance()->OnClickRemove();
  // Compares the entire stored record, not just the decoration's part.
  EXPECT_EQ(Stored(), before);
}

}  // namespace
}  // namespace test
