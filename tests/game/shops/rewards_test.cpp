/*
 * Checks the three offers that give a car for watching ads: the bar filled by wins, the car tied
 * to a reached level, and a random car. Each test opens the menu with a chosen record, brings up
 * the popup and grants reward ids as the ad service would. The offers use different ids, so a
 * grant meant for one must not pay out another. Timed parts are checked shortly before and shortly
 * after their moment.
 */
#include "game/ads/ads_reward_id.h"
#include "game/popups/popup_free_car.h"
#include "game/save/car_models.h"
#include "game/shops/popup_car_claim.h"
#include "game/shops/popup_claim_car.h"
#include "tests/game/shops/shop_fixture.h"

namespace test {
namespace {

using game::AdsRewardID;
using game::CarModels;
using game::PopupFreeCar;

const std::string kFree = "CanvasPopup/PopupFreeCar/PanelMain";
const std::string kClaim = "CanvasPopup/PopupClaimCar/PanelMain";

class RewardsTest : public ShopTest {
 protected:
  /// The free-car popup as a win opens it, its bar filled.
  static void WinOnce() {
    PopupFreeCar::Instance()->Show();
    // Waits for the delay and the fill, plus 0.1 s so the bar has reached its final value.
    Seconds(PopupFreeCar::FillDelay + PopupFreeCar::FillTime + 0.1f);
  }
  // The bar is drawn by scaling it sideways, so its x scale is the filled share, 1/3 after one win
  // of three.
  static float Fill() { return PopupFreeCar::Instance()->Bar->localScale().x; }
};

TEST_F(RewardsTest, ThreeWinsFillTheBarAndAClaimGivesCarOneAndStartsANewCycle) {
  Open(R"("GameData":{"Gold":0,"MaxLevel":3})");
  WinOnce();
  EXPECT_EQ(TextOf(kFree + "/ProgressBar/TxtLevel"), "1/3");
  EXPECT_NEAR(Fill(), 1.0f / 3, 1e-4f);
  EXPECT_TRUE(Shown(kFree + "/Car1")) << "the display of car 1";
  EXPECT_FALSE(Shown(kFree + "/Car2"));
  EXPECT_EQ(TextOf(kFree + "/ButtonTouch/TxtTouch"), "TOUCH TO CONTINUE");
  EXPECT_FALSE(Shown(kFree + "/ButtonClaim"));
  WinOnce();
  EXPECT_EQ(TextOf(kFree + "/ProgressBar/TxtLevel"), "2/3");

  // Opened by hand and not through WinOnce, because the state in the middle of the fill has to be
  // seen.
  PopupFreeCar::Instance()->Show();
  // Stops 0.1 s before the bar is full; the next 0.2 s ends 0.1 s after it.
  Seconds(PopupFreeCar::FillDelay + PopupFreeCar::FillTime - 0.1f);
  EXPECT_FALSE(Shown(kFree + "/ButtonClaim")) << "while the bar fills";
  Seconds(0.2f);
  EXPECT_NEAR(Fill(), 1, 1e-4f);
  EXPECT_TRUE(Shown(kFree + "/ButtonClaim")) << "at once when full";
  EXPECT_FALSE(Shown(kFree + "/ButtonTouch"));
  // The time is now 0.1 s short of the delay counted from the full bar, so declining is not
  // offered yet. The 0.3 s below goes past it.
  Seconds(PopupFreeCar::NoThanksDelay - 0.2f);
  EXPECT_FALSE(Shown(kFree + "/ButtonTouch"));
  Seconds(0.3f);
  ASSERT_TRUE(Shown(kFree + "/ButtonTouch"));
  EXPECT_EQ(TextOf(kFree + "/ButtonTouch/TxtTouch"), "NO, THANKS");

  Tap(kFree + "/ButtonClaim");
  // The request is for the progress offer, so the id of the random offer must give nothing.
  Grant(AdsRewardID::ClaimFreeCar);
  EXPECT_FALSE(CarModels::IsBuy(1)) << "another offer's id";
  eng::TraceCapture trace;
  Grant(AdsRewardID::ClaimFreeCarProgress);
  EXPECT_EQ(RecordWrites(trace), 1) << "car and new cycle in one write";
  EXPECT_TRUE(CarModels::IsBuy(1));
  EXPECT_EQ(Stored()["CarData"]["CurrentCarId"], 1);
  // The wins start from 0 again in the same write that adds the car. A separate write could leave
  // the car owned with a bar that is still full.
  EXPECT_EQ(Stored()["CarData"]["NumberLevel"], 0);
  EXPECT_EQ(Stored()["CarData"]["IsClaim"], false);
  EXPECT_FALSE(Shown(kFree + "/ProgressBar"));
  EXPECT_FALSE(Shown(kFree + "/ButtonClaim"));
  EXPECT_EQ(TextOf(kFree + "/ButtonTouch/TxtTouch"), "TOUCH TO CONTINUE");
  Grant(AdsRewardID::ClaimFreeCarProgress);
  EXPECT_EQ(Stored()["CarData"]["NumberLevel"], 0) << "granted once";

  WinOnce();
  EXPECT_EQ(TextOf(kFree + "/ProgressBar/TxtLevel"), "1/3");
  // Car 1 is owned by now, so the offer moves on to the next car.
  EXPECT_TRUE(Shown(kFree + "/Car2")) << "the next cycle offers car 2";
}

TEST_F(RewardsTest, DecliningAFullBarOffersTheSameCarAgain) {
  // The stored count is already full. The win that follows must keep it at 3/3, not go on to 4/3,
  // and car 1 is still offered because it was never claimed.
  Open(R"("GameData":{"Gold":0,"MaxLevel":5},"CarData":{"CurrentCarId":0,"Owners":[0],"NumberLevel":3})");
  WinOnce();
  EXPECT_EQ(TextOf(kFree + "/ProgressBar/TxtLevel"), "3/3");
  EXPECT_TRUE(Shown(kFree + "/ButtonClaim"));
  EXPECT_TRUE(Shown(kFree + "/Car1"));
}

TEST_F(RewardsTest, OwningCarsOneToFifteenGoesStraightToTheNextLevel) {
  // Cars past 15 are not owned here, yet the popup has nothing to offer, so its range ends at 15.
  Open(R"("GameData":{"Gold":0,"MaxLevel":5},"CarData":{"CurrentCarId":0,"Owners":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]})");
  eng::TraceCapture trace;
  PopupFreeCar::Instance()->Show();
  Frames(2);
  EXPECT_FALSE(Shown(kFree));
  EXPECT_EQ(game::GameModels::CurrentLevel, 4);
  EXPECT_EQ(trace.Count("scene_loaded"), 1);
  int inter = 0;
  // Summed and not just flagged, because a second request would also be wrong.
  for (auto& e : trace.OfType("ad")) inter += e["format"] == "interstitial" && e["what"] == "request";
  EXPECT_EQ(inter, 1);
}

TEST_F(RewardsTest, TheLevelUnlockOfferAsksOneAdForCarOneAndTwoForTheOthers) {
  Open(R"("GameData":{"Gold":0,"MaxLevel":3})");
  ASSERT_TRUE(Shown("Canvas/Gift/ButtonGift"));
  Tap("Canvas/Gift/ButtonGift");
  EXPECT_EQ(game::PopupClaimCar::Instance()->OfferedCarId(), 1);
  EXPECT_TRUE(Shown(kClaim + "/ButtonClaimFree"));
  EXPECT_FALSE(Shown(kClaim + "/ButtonClaim"));
  EXPECT_TRUE(Shown(kClaim + "/Car1"));

  // The offered car depends on the level reached: car 1 at MaxLevel 3, car 3 at MaxLevel 9.
  Open(R"("GameData":{"Gold":0,"MaxLevel":9})");
  Tap("Canvas/Gift/ButtonGift");
  EXPECT_EQ(game::PopupClaimCar::Instance()->OfferedCarId(), 3);
  ASSERT_TRUE(Shown(kClaim + "/ButtonClaim"));
  EXPECT_FALSE(Shown(kClaim + "/ButtonClaimFree"));
  Tap(kClaim + "/ButtonClaim");
  Grant(AdsRewardID::ClaimCar);
  EXPECT_FALSE(CarModels::IsBuy(3)) << "the first of two ads";
  // The one-ad button takes the place of the two-ad button, so a player who breaks off here keeps
  // the progress already made.
  EXPECT_TRUE(Shown(kClaim + "/ButtonClaimFree")) << "a second try asks only the second ad";
  EXPECT_FALSE(Shown(kClaim + "/ButtonClaim"));
  // Nothing is tapped between the two grants: the second ad belongs to the same claim but answers
  // to a different id.
  Grant(AdsRewardID::ClaimFreeCarProgress);
  EXPECT_TRUE(CarModels::IsBuy(3));
  EXPECT_EQ(Stored()["CarData"]["CurrentCarId"], 3);
  EXPECT_EQ(Car()->id, 3);
  EXPECT_TRUE(Shown(kClaim + "/Touch"));
  EXPECT_FALSE(Shown(kClaim + "/ButtonLoseIt"));
  Tap(kClaim + "/Touch");
  // Leaves time for the popup to close before it is checked.
  Seconds(0.5f);
  EXPECT_FALSE(Shown(kClaim));
  EXPECT_EQ(game::GameModels::CurrentLevel, 3) << "the menu stays on its level";
}

TEST_F(RewardsTest, TheRandomOfferGivesACarNotOwnedAndNeverOpensWhenAllAreOwned) {
  Open(R"("GameData":{"Gold":0,"MaxLevel":4})");  // no level-unlock car at 4
  Tap("Canvas/Gift/ButtonGift");
  auto* offer = game::PopupCarClaim::Instance();
  // The choice is random, so the checks below are built from this id and do not expect a
  // particular car.
  const int id = offer->OfferedCarId();
  // Car 0 is owned from the start and -1 stands for no offer, so a real offer is at least 1.
  ASSERT_GE(id, 1);
  EXPECT_FALSE(CarModels::IsBuy(id));
  EXPECT_EQ(offer->Icon->sprite.name, "car_" + std::to_string(id));
  Tap("CanvasPopup/PopupCarClaim/PanelMain/ButtonClaim");
  Grant(AdsRewardID::ClaimFreeCar);
  EXPECT_TRUE(CarModels::IsBuy(id));
  EXPECT_EQ(Car()->id, id);

  std::string all;
  // Builds the list 0,1,...,24, with a comma before each number except the first.
  for (int i = 0; i < 25; ++i) all += (i ? "," : "") + std::to_string(i);
  Open(R"("GameData":{"Gold":0,"MaxLevel":4},"CarData":{"CurrentCarId":0,"Owners":[)" + all + "]}");
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/Gift/ButtonGift"));
  // The gift button is hidden, so Show is called directly to prove that the popup itself refuses
  // as well.
  game::PopupCarClaim::Instance()->Show();
  EXPECT_FALSE(Shown("CanvasPopup/PopupCarClaim/PanelMain"));
  EXPECT_EQ(game::PopupCarClaim::Instance()->OfferedCarId(), -1);
}

}  // namespace
}  // namespace test
