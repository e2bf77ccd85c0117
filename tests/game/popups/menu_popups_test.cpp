/*
 * Works through the popups opened from the menu, the level map, the settings and the rating
 * question, by taps, keys and pad. Each test loads a level with a chosen current and highest
 * level, acts on the popup, then compares what it shows with the key-value store, the trace and
 * the parts of the game it steers, such as the music, the driving controls and the renderer.
 * Settings are expected to act at once and be stored, and a popup reads the store again when it
 * opens, so several tests close and reopen it. Popups move while they open, so a wait usually
 * comes before a tap on their buttons.
 */
#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/graphics_options.h"
#include "engine/render/render_system.h"
#include "engine/core/trace.h"
#include "engine/tween/tween.h"
#include "engine/ui/scroll_rect.h"
#include "engine/input/input.h"
#include "game/controls/controller_layout.h"
#include "game/flow/hud_manager.h"
#include "game/flow/keyboard_menu.h"
#include "game/flow/menu_focus.h"
#include "game/framework/game_settings.h"
#include "game/framework/sound_manager.h"
#include "game/framework/sound_utils.h"
#include "game/popups/popup_map.h"
#include "game/popups/popup_rate.h"
#include "game/popups/popup_settings.h"
#include "game/popups/popup_win.h"
#include "tests/game/controls/driving_fixture.h"

namespace test {
namespace {

using game::GameModels;
using game::PopupMap;
using game::PopupRate;
using game::PopupSettings;

class MenuPopupsTest : public DrivingTest {
 protected:
  // Without the tweens the popups' movements and timed steps would not run, so they are added to
  // the fresh engine that the base set-up leaves.
  void SetUp() override {
    DrivingTest::SetUp();
    eng::Tweens::Install();
  }
  static bool Shown(const std::string& name) { return eng::GameObject::Find(name) != nullptr; }
  /// A tap on the object's centre, once the popups have settled.
  static void Tap(const std::string& name) {
    // The position is taken once, before the press, so a button that is still moving could be
    // missed. Callers wait first where a popup has just opened.
    eng::Vector2 at = Centre(name);
    Down(at);
    Up(at);
  }
  // Levels count from 1 and the list from 0, so level 60 is index 59. A level outside the list, 0
  // included, makes at() throw instead of reading past the end.
  static game::LevelSlot* Slot(int level) {
    return PopupMap::Instance()->Slots.at(static_cast<std::size_t>(level - 1)).Get();
  }
  static int MaxLevel() { return Stored()["GameData"]["MaxLevel"].get<int>(); }
  // Keeps name and open state in the order of the events, so comparing the whole list checks the
  // order and also that no other popup opened or closed.
  static std::vector<std::pair<std::string, bool>> Popups(const eng::TraceCapture& trace) {
    std::vector<std::pair<std::string, bool>> out;
    for (auto& e : trace.OfType("popup")) out.emplace_back(e["name"].AsString(), e["open"].AsBool());
    return out;
  }
};

// Two loads: level 3 with 5 unlocked for the look of all the slots, then level 58 with 60 unlocked
// for the scrolling.
TEST_F(MenuPopupsTest, TheMapShowsUnlockedLevelsAndCentresTheHighest) {
  LoadLevel(3, 5);
  Tap("ButtonMap");
  PopupMap* map = PopupMap::Instance();
  ASSERT_TRUE(map->PopupBase->IsShow());
  ASSERT_EQ(map->Slots.size(), 60u) << "filled from the slots under Parent";
  for (int level = 1; level <= 60; ++level) {
    game::LevelSlot* slot = Slot(level);
    const auto* image = slot->GetComponent<eng::ui::Image>();
    EXPECT_EQ(slot->Level(), level);
    EXPECT_EQ(slot->IsLock(), level > 5) << level;
    EXPECT_EQ(slot->TxtLevel->text, std::to_string(level));
    EXPECT_EQ(slot->TxtLevel->gameObject()->activeSelf(), level <= 5) << level;
    EXPECT_EQ(slot->LockIcon->activeSelf(), level > 5) << level;
    // Locked is tested first, then current, then passed. With 3 current and 5 unlocked, 6 to 60
    // are locked, 3 is current and 1, 2, 4 and 5 are passed.
    const char* sprite = level > 5 ? "level_locked" : level == 3 ? "level_current" : "level_pass";
    EXPECT_EQ(image->sprite.name, sprite) << level;
  }
  EXPECT_FALSE(Shown("ButtonMap")) << "the menu hides while the map is open";

  // Level 60 at the end of the list: far from the top, so the step is visible.
  LoadLevel(58, 60);
  Tap("ButtonMap");
  // The second load made a new scene with its own popup, so the pointer from the first one must
  // not be used any more.
  map = PopupMap::Instance();
  eng::ui::ScrollRect* scroll = map->Scroll.Get();
  Frames(1);
  // The position runs from 1 at the top to 0 at the bottom, and the popup moves the list only
  // after a short delay, so the first frame still shows the top.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "at the top until 0.1 s passed";
  Seconds(0.12f);
  auto* last = Slot(60)->GetComponent<eng::ui::RectTransform>();
  // Level 60 is in the last row and can't be brought to the middle of the view, so the position
  // stops at 0. The helper is asked for the same slot and must give the same clamped value.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5) << "the bottom, clamped";
  EXPECT_NEAR(scroll->NormalizedPositionToCenter(last, 1), 0, 1e-5);

  map->Hide();
  Seconds(0.5f);
  EXPECT_FALSE(Shown("PopupMap/PanelMain"));
  EXPECT_TRUE(Shown("ButtonMap"));
}

// One capture covers both taps. That works because the tap on locked level 8 must leave no ad and
// no load behind, so whatever is found later came from the tap on level 2.
TEST_F(MenuPopupsTest, ALockedLevelIgnoresTapsAnUnlockedOneStartsAfterAnInterstitial) {
  LoadLevel(3, 5);
  Tap("ButtonMap");
  Seconds(0.5f);
  eng::TraceCapture trace;
  Tap("LevelSlot8");
  Frames(2);
  EXPECT_EQ(trace.Count("ad"), 0);
  EXPECT_EQ(trace.Count("scene_loaded"), 0);
  EXPECT_EQ(GameModels::CurrentLevel, 3);

  Tap("LevelSlot2");
  Frames(2);
  auto ads = trace.OfType("ad");
  // Stops here if no ad event was traced, because the lines below read the first one.
  ASSERT_FALSE(ads.empty());
  EXPECT_EQ(ads[0]["format"], "interstitial");
  EXPECT_EQ(ads[0]["what"], "request");
  auto loads = trace.OfType("scene_loaded");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["name"], "MainScene");
  EXPECT_EQ(GameModels::CurrentLevel, 2);
  EXPECT_EQ(MaxLevel(), 5) << "choosing a level unlocks nothing";
  // Asks for the instance again: this is the popup of the newly loaded scene, and it starts
  // closed.
  EXPECT_FALSE(PopupMap::Instance()->PopupBase->IsShow()) << "a fresh scene";
}

TEST_F(MenuPopupsTest, MusicOffThenOnRestartsTheMenuMusic) {
  // Written before the level loads, because the menu music is expected to be playing right after
  // the load. Vibration is left unset, to show that a missing key reads as off.
  eng::KeyValueStore::Main().SetInt("music", 1);
  eng::KeyValueStore::Main().SetInt("sound", 1);
  LoadLevel(3, 5);
  Tamsel::SoundManager* sound = Tamsel::SoundManager::Instance();
  ASSERT_TRUE(sound->IsMusicPlay(game::SoundUtils::MusicMenuName));
  Tap("ButtonSetting");
  Seconds(0.5f);
  PopupSettings* settings = PopupSettings::Instance();
  EXPECT_EQ(settings->Music->Icon->sprite.name, "music_on");
  EXPECT_EQ(settings->Vibration->Icon->sprite.name, "vibration_off") << "never switched on";

  Tap("Music");
  EXPECT_EQ(settings->Music->Icon->sprite.name, "music_off");
  EXPECT_FALSE(sound->IsMusicOn());
  // The switch must stop the track as well as store the choice; the second tap then has to start
  // the menu music again and not merely allow it.
  EXPECT_FALSE(sound->IsMusicPlay(game::SoundUtils::MusicMenuName));
  Tap("Music");
  EXPECT_EQ(settings->Music->Icon->sprite.name, "music_on");
  EXPECT_TRUE(sound->IsMusicOn());
  EXPECT_TRUE(sound->IsMusicPlay(game::SoundUtils::MusicMenuName)) << "the menu music again";

  Tap("Sound");
  Tap("Vibration");
  // The default of -1 tells a missing key from a stored 0, so these checks fail if the tap wrote
  // nothing.
  EXPECT_EQ(eng::KeyValueStore::Main().GetInt("sound", -1), 0);
  EXPECT_EQ(eng::KeyValueStore::Main().GetInt("vibration", -1), 1);
  // Closed and opened again so that the icons are set from the store and not left over from the
  // taps.
  settings->Hide();
  Seconds(0.5f);
  Tap("ButtonSetting");
  EXPECT_EQ(settings->Sound->Icon->sprite.name, "sound_off") << "each opening shows the store";
  EXPECT_EQ(settings->Vibration->Icon->sprite.name, "vibration_on");
}

TEST_F(MenuPopupsTest, TheControllerChooserSwitchesTheDrivingControlsAtOnce) {
  LoadLevel(3, 5);
  Tap("ButtonSetting");
  Seconds(0.5f);
  auto* layout = eng::FindObjectOfType<game::ControllerLayout>(true);
  // The steps go round the three layouts both ways: Next takes 0 to 1, 2 and back to 0, and Prev
  // takes 0 to 2, 1 and 0. The first row presses nothing and checks the state the popup opens
  // with, so it has no stored value to check.
  struct Step {
    const char* press;
    int stored;
  } steps[] = {{nullptr, 0},      {"ButtonNext", 1}, {"ButtonNext", 2}, {"ButtonNext", 0},
               {"ButtonPrev", 2}, {"ButtonPrev", 1}, {"ButtonPrev", 0}};
  for (const Step& s : steps) {
    if (s.press) Tap(s.press);
    // In the store 0 is the wheel, 1 the buttons and 2 the tilt. Exactly one is true in each step,
    // so the checks below also prove that the other two are hidden, both in the popup's preview
    // and among the driving controls.
    const bool wheel = s.stored == 0, buttons = s.stored == 1, tilt = s.stored == 2;
    EXPECT_EQ(Shown("PopupSettings/PanelMain/Control/ButtonControl"), buttons) << s.press;
    EXPECT_EQ(Shown("PopupSettings/PanelMain/Control/SteeringWheel"), wheel) << s.press;
    EXPECT_EQ(Shown("PopupSettings/PanelMain/Control/TiltControl"), tilt) << s.press;
    if (s.press) {
      EXPECT_EQ(eng::KeyValueStore::Main().GetInt("controller", -1), s.stored);
    }
    EXPECT_EQ(layout->Layout(), s.stored);
    EXPECT_EQ(layout->SteerButtons->activeSelf(), buttons);
    EXPECT_EQ(layout->SteeringWheel->activeSelf(), wheel);
    EXPECT_EQ(layout->TiltControls->activeSelf(), tilt);
    EXPECT_EQ(layout->SteerCopy->enabled(), wheel) << "only one control writes the steer input";
  }
  EXPECT_NE(eng::GameObject::Find("PopupSettings/PanelMain/TxtKeys")->GetComponent<eng::ui::Text>()
                ->text.find("PAD  stick steer"),
            std::string::npos)
      << "the keys row names the pad's controls too";
}

// The graphics row: every tap changes the renderer at once and is stored; the keys' focus
// reaches each of its buttons.
TEST_F(MenuPopupsTest, TheGraphicsRowChangesTheRendererAtOnceAndStoresIt) {
  using eng::render::GraphicsOptions;
  using eng::render::RenderQuality;
  GraphicsOptions& graphics = GraphicsOptions::Current();
  // The options are one shared object, so they are put back to their defaults here and again at
  // the end; otherwise this test and others could see each other's choices.
  graphics.Reset();
  eng::KeyValueStore& store = eng::KeyValueStore::Main();
  auto& renderer = eng::render::RenderSystem::Instance();
  LoadLevel(3, 5);
  Tap("ButtonSetting");
  Seconds(0.5f);
  PopupSettings* settings = PopupSettings::Instance();
  // Reads the label through the full path, since each box has a child with the same name,
  // TxtValue.
  auto value = [](const char* box) {
    return eng::GameObject::Find(std::string("PopupSettings/PanelMain/") + box + "/TxtValue")
        ->GetComponent<eng::ui::Text>()
        ->text;
  };
  EXPECT_EQ(value("Quality"), "HIGH");
  EXPECT_EQ(value("Scale"), "100%");
  EXPECT_EQ(settings->Fullscreen->Icon->sprite.name, "fullscreen_off");

  // Quality: low brings its own scale while the player has picked none.
  Tap("ButtonQualityNext");
  EXPECT_EQ(renderer.quality(), RenderQuality::Low);
  EXPECT_EQ(store.GetString("graphics_quality"), "low");
  // The renderer already runs at the low profile's scale, 50 as the reopened popup shows, while
  // the label keeps the 100% it was opened with.
  EXPECT_EQ(renderer.renderScale(), eng::render::ProfileOf(RenderQuality::Low).renderScale);
  EXPECT_EQ(value("Quality"), "LOW");
  EXPECT_EQ(value("Scale"), "100%") << "shown as chosen until the popup opens again";

  // Scale: steps of 10 from the one in force, automatic after 100, 50 after automatic.
  settings->Hide();
  Seconds(0.5f);
  Tap("ButtonSetting");
  Seconds(0.5f);
  EXPECT_EQ(value("Scale"), "50%");
  // The choices form a ring: 50 to 100 in steps of 10, then automatic, then 50 again. From 50 the
  // steps go to 60, back to 50, back over the end to automatic, back to 100, then forward to
  // automatic and 50.
  struct Step {
    const char* press;
    const char* shown;
    int percent;  // 0: automatic
  } steps[] = {{"ButtonScaleNext", "60%", 60}, {"ButtonScalePrev", "50%", 50},
               {"ButtonScalePrev", "AUTO", 0},
               {"ButtonScalePrev", "100%", 100}, {"ButtonScaleNext", "AUTO", 0},
               {"ButtonScaleNext", "50%", 50}};
  for (const Step& s : steps) {
    Tap(s.press);
    EXPECT_EQ(value("Scale"), s.shown) << s.press;
    EXPECT_EQ(graphics.autoScale(), s.percent == 0) << s.shown;
    EXPECT_EQ(store.GetInt("graphics_auto_scale", -1), s.percent == 0 ? 1 : 0) << s.shown;
    // With automatic chosen there is no picked percentage to compare, so only the flag is checked
    // for those steps.
    if (s.percent) {
      EXPECT_EQ(renderer.renderScale(), s.percent);
      EXPECT_EQ(store.GetInt("graphics_render_scale"), s.percent);
    }
  }
  // A picked scale stays when the quality changes.
  Tap("ButtonQualityPrev");
  EXPECT_EQ(renderer.quality(), RenderQuality::High);
  EXPECT_EQ(store.GetString("graphics_quality"), "high");
  // High quality showed 100% before a scale was picked, so the 50 here can only be the player's
  // own choice.
  EXPECT_EQ(renderer.renderScale(), 50);

  // Switched on and off again, which checks both directions and leaves the window option as it
  // was.
  Tap("Fullscreen");
  EXPECT_TRUE(graphics.fullscreen());
  EXPECT_EQ(store.GetInt("window_fullscreen", -1), 1);
  EXPECT_EQ(settings->Fullscreen->Icon->sprite.name, "fullscreen_on");
  Tap("Fullscreen");
  EXPECT_FALSE(graphics.fullscreen());
  EXPECT_EQ(store.GetInt("window_fullscreen", -1), 0);

  bool popup = false;
  std::vector<std::string> names;
  for (eng::GameObject* go : game::MenuFocus::Targets(popup)) names.push_back(go->name);
  for (const char* name : {"ButtonQualityPrev", "ButtonQualityNext", "ButtonScalePrev",
                           "ButtonScaleNext", "Fullscreen"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  // Down from the controller chooser's arrows lands in the graphics row.
  auto targets = game::MenuFocus::Targets(popup);
  eng::GameObject* below = game::MenuFocus::Step(
      targets, eng::GameObject::Find("PopupSettings/PanelMain/Control/ButtonPrev"),
      game::MenuFocus::Move::Down);
  ASSERT_NE(below, nullptr);
  // Matches the start of the name only, because either of the two quality buttons is a good place
  // to land.
  EXPECT_EQ(below->name.rfind("ButtonQuality", 0), 0u) << below->name;
  graphics.Reset();
}

// The map by keys: Up and Down move the focus among the unlocked levels (they do not drive
// while a popup is open), B or Escape close the popup, Enter plays the focused level.
TEST_F(MenuPopupsTest, TheFocusWalksTheMapAndBackClosesIt) {
  constexpr int kPad = -50;
  // Down and up are queued for different frames, so each call is one complete press with a frame
  // to act on it.
  auto key = [](eng::KeyCode k) {
    eng::Input::QueueKey(k, true);
    Frames(1);
    eng::Input::QueueKey(k, false);
    Frames(1);
  };
  auto pad = [](eng::PadButton b) {
    eng::Input::QueuePadButton(kPad, b, true);
    Frames(1);
    eng::Input::QueuePadButton(kPad, b, false);
    Frames(1);
  };
  LoadLevel(3, 9);
  eng::Input::QueuePadAdded(kPad);
  auto* menu = eng::FindObjectOfType<game::KeyboardMenu>();
  ASSERT_NE(menu, nullptr);
  // Opens and closes the map twice, once with the pad's B and once with the keyboard: the Back
  // entry only selects the branch that sends Escape.
  for (eng::PadButton back : {eng::PadButton::B, eng::PadButton::Back}) {
    Tap("ButtonMap");
    Seconds(0.5f);
    ASSERT_TRUE(PopupMap::Instance()->PopupBase->IsShow());
    if (back == eng::PadButton::B) {
      pad(back);
    } else {
      key(eng::KeyCode::Escape);
    }
    Seconds(0.5f);
    EXPECT_FALSE(PopupMap::Instance()->PopupBase->IsShow()) << "closed by its close button";
    EXPECT_TRUE(Shown("ButtonMap")) << "the menu is back";
  }
  Tap("ButtonMap");
  Seconds(0.5f);
  // The popup was opened by a tap, so no focus frame is drawn until a key moves the focus.
  EXPECT_FALSE(menu->FocusShown()) << "no frame for a finger's player";
  key(eng::KeyCode::Tab);
  ASSERT_TRUE(menu->FocusShown());
  EXPECT_EQ(menu->Focused()->name, "ButtonClose") << "the first move shows where it is";
  key(eng::KeyCode::Tab);
  EXPECT_EQ(menu->Focused()->name, "LevelSlot1");
  key(eng::KeyCode::DownArrow);
  // The slots stand six to a row, so Down from 1 leads to 7. Two steps right reach 9, the highest
  // unlocked level, and the next Down stays there because 15 below it is locked.
  EXPECT_EQ(menu->Focused()->name, "LevelSlot7") << "a row further down";
  key(eng::KeyCode::RightArrow);
  key(eng::KeyCode::RightArrow);
  key(eng::KeyCode::DownArrow);
  EXPECT_EQ(menu->Focused()->name, "LevelSlot9") << "locked levels below are skipped";
  EXPECT_FALSE(game::HudManager::Instance()->IsShowGamePlay()) << "the arrows did not drive";
  key(eng::KeyCode::Return);
  // Choosing a level goes through an interstitial request first, so the level may start well after
  // the key; the wait leaves time for that.
  Seconds(7);
  EXPECT_EQ(GameModels::CurrentLevel, 9);
  eng::Input::QueuePadRemoved(kPad);
  Frames(1);
}

TEST_F(MenuPopupsTest, AnUnknownStoredLayoutShowsAndDrivesTheWheel) {
  eng::LogCapture log;
  // The last argument is the stored controller layout. 7 is outside the known 0 to 2, so the
  // wheel, layout 0, must be used.
  LoadLevel(3, 5, 7);
  auto* layout = eng::FindObjectOfType<game::ControllerLayout>(true);
  EXPECT_EQ(layout->Layout(), 0);
  EXPECT_TRUE(layout->SteeringWheel->activeSelf());
  Tap("ButtonSetting");
  Seconds(0.5f);
  Tap("ButtonNext");
  // Next stores 1, which shows that the chooser counted on from the wheel it displayed and not
  // from the stored 7.
  EXPECT_EQ(eng::KeyValueStore::Main().GetInt("controller"), 1);
}

// Goes through the first win of level 7 three times with different stars. The rating must open
// alone, close on the tap and only then let the win popup open; of the stars tried, five opens the
// store page, while one and four don't.
TEST_F(MenuPopupsTest, TheFirstWinOfLevelSevenAsksForARatingOnce) {
  struct Case {
    const char* star;
    bool storePage;
  } cases[] = {{"Star5", true}, {"Star1", false}, {"Star4", false}};
  for (const Case& c : cases) {
    // The key marks that the question was asked. Removing it makes each round a first time again;
    // after the last round it stays, which the end of the test relies on.
    eng::KeyValueStore::Main().DeleteKey(PopupRate::AskedKey);
    LoadLevel(7, 7);
    eng::TraceCapture trace;
    game::GameManager::Instance()->Win();
    ASSERT_EQ(Popups(trace), (std::vector<std::pair<std::string, bool>>{{"PopupRate", true}}))
        << "the rating comes before the win popup";
    EXPECT_FALSE(Shown("ButtonCamera")) << "the HUD hides";
    Seconds(0.5f);
    Tap(c.star);
    auto popups = Popups(trace);
    // One capture runs from the win on, so the list holds the rating's opening from before the
    // tap, then its closing and the win popup's opening.
    ASSERT_EQ(popups.size(), 3u) << c.star;
    EXPECT_EQ(popups[1], std::make_pair(std::string("PopupRate"), false));
    EXPECT_EQ(popups[2], std::make_pair(std::string("PopupWin"), true));
    auto opened = trace.OfType("open_url");
    ASSERT_EQ(opened.size(), c.storePage ? 1u : 0u) << c.star;
    if (c.storePage) {
      EXPECT_EQ(opened[0]["url"], "https://store.example.com/apps/stuntway");
    }
  }

  // Asked once per install: the same first win again goes straight to the win popup.
  LoadLevel(7, 7);
  // The key from the last round is still stored, so this win counts as already asked although
  // level and highest level are the same as before.
  eng::TraceCapture again;
  game::GameManager::Instance()->Win();
  EXPECT_EQ(Popups(again), (std::vector<std::pair<std::string, bool>>{{"PopupWin", true}}));
}

// 6 and 8 are first wins of the levels on either side, and 7 with 9 unlocked is a replay of the
// right level. None may ask, and the missing key at the end shows that the single chance was not
// used up by them.
TEST_F(MenuPopupsTest, OnlyTheFirstWinOfLevelSevenIsAsked) {
  struct Case {
    int level, maxLevel;
  } cases[] = {{6, 6}, {8, 8}, {7, 9}};
  for (const Case& c : cases) {
    LoadLevel(c.level, c.maxLevel);
    eng::TraceCapture trace;
    game::GameManager::Instance()->Win();
    EXPECT_EQ(Popups(trace), (std::vector<std::pair<std::string, bool>>{{"PopupWin", true}}))
        << c.level << "/" << c.maxLevel;
  }
  EXPECT_FALSE(eng::KeyValueStore::Main().HasKey(PopupRate::AskedKey));
}

TEST_F(MenuPopupsTest, AStoreUrlThatIsNotHttpsOpensNothing) {
  // The addresses include plain http, a file path and https with a space in the host, so checking
  // only how the text begins would not be enough.
  for (const char* url : {"http://store.example.com/", "file:///etc/passwd", "", "https://a b"}) {
    game::GameSettings::Set("store_url", url);
    // Without this the question would come up in the first round only, and the later addresses
    // would never be tried.
    eng::KeyValueStore::Main().DeleteKey(PopupRate::AskedKey);
    LoadLevel(7, 7);
    eng::LogCapture log;
    eng::TraceCapture trace;
    game::GameManager::Instance()->Win();
    // Calls the five-star handler directly, the one that would open the store page, so no wait for
    // the popup to settle is needed.
    PopupRate::Instance()->OnClickRate5();
    EXPECT_EQ(trace.Count("open_url"), 0) << url;
    EXPECT_TRUE(game::PopupWin::Instance()->PopupBase->IsShow()) << "the win popup still opens";
    bool warned = false;
    // The warning has to name the setting, so that whoever reads the log knows which entry to
    // correct. The flag gathers over all lines, wherever the warning stands among them.
    for (auto& line : log.Lines()) warned |= line.msg.find("store_url") != std::string::npos;
    EXPECT_TRUE(warned) << url;
  }
}

}  // namespace
}  // namespace test
