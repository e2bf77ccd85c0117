// Template copy planning: where copies go, how runs are scaled, which faces go, spacing series.
//
// clang-format off
// Index of this file:
// [SECTION] fixture
// [SECTION] layouts and templates
// [SECTION] faces and overrides
// [SECTION] spacing series
// [SECTION] hashes and enumeration
// [SECTION] degenerate and random tracks
// clang-format on
#include <random>

#include "engine/core/log.h"
#include "tests/game/track_mesh/track_mesh_fixture.h"

// [SECTION] fixture

namespace test {
namespace {

using game::RacetrackTemplateCopyParams;

struct Layout {
  const char* name;
  std::vector<float> lengths;
  std::vector<const char*> templates;  // per curve, "" for none
  std::vector<bool> aligned = {};      // per curve (empty: none)
  std::vector<bool> jumps = {};        // per curve (empty: none)
  std::vector<float> starts;           // expected StartZ of each copy
  std::vector<int> curveOf;            // expected curve index of each copy
  float lastEnd = 0;                   // expected EndZ of the last copy
  float zScale = 1;                    // expected ZScale of the first copy
};

class PlannerTest : public TrackMeshTest {
 protected:
  void SetUp() override {
    TrackMeshTest::SetUp();
    BoxTemplate("t4", 4.0f);
    BoxTemplate("t3", 3.0f);
  }
  void Lay(const std::vector<float>& lengths, const std::vector<const char*>& templates,
           const std::vector<bool>& aligned = {}, const std::vector<bool>& jumps = {}) {
    for (size_t i = 0; i < lengths.size(); ++i) {
      auto* c = Arc(lengths[i], templates[i]);
      c->AlignMeshesToEnd = i < aligned.size() && aligned[i];
      c->IsJump = i < jumps.size() && jumps[i];
    }
  }
};

// [SECTION] layouts and templates

TEST_F(PlannerTest, CopyLayouts) {
  const Layout layouts[] = {
      {.name = "two curves, one template",
       .lengths = {10, 10},
       .templates = {"t4", ""},
       .starts = {0, 4, 8, 12, 16},
       .curveOf = {0, 0, 0, 1, 1},
       .lastEnd = 20,
       .zScale = 1},
      {.name = "unaligned overshoot",
       .lengths = {10, 9},
       .templates = {"t4", ""},
       .starts = {0, 4, 8, 12, 16},
       .curveOf = {0, 0, 0, 1, 1},
       .lastEnd = 20,
       .zScale = 1},
      {.name = "aligned run",
       .lengths = {10, 9},
       .templates = {"t4", ""},
       .aligned = {false, true},
       .starts = {0, 3.8f, 7.6f, 11.4f, 15.2f},
       .curveOf = {0, 0, 0, 1, 1},
       .lastEnd = 19,
       .zScale = 0.95f},
      {.name = "template switch",
       .lengths = {10, 10},
       .templates = {"t4", "t3"},
       .starts = {0, 4, 8, 12, 15, 18},
       .curveOf = {0, 0, 0, 1, 1, 1},
       .lastEnd = 21,
       .zScale = 1},
      {.name = "jump gap",
       .lengths = {10, 6, 10},
       .templates = {"t4", "", ""},
       .jumps = {false, true, false},
       .starts = {0, 4, 8, 16, 20, 24},
       .curveOf = {0, 0, 0, 2, 2, 2},
       .lastEnd = 28,
       .zScale = 1},
      {.name = "no template yet",
       .lengths = {10, 10},
       .templates = {"", "t4"},
       .starts = {10, 14, 18},
       .curveOf = {1, 1, 1},
       .lastEnd = 22,
       .zScale = 1},
  };

  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    ResetAll();
    BoxTemplate("t4", 4.0f);
    BoxTemplate("t3", 3.0f);
    Lay(l.lengths, l.templates, l.aligned, l.jumps);
    auto plan = Plan();
    ASSERT_EQ(plan.size(), l.starts.size());
    for (size_t i = 0; i < plan.size(); ++i) {
      EXPECT_NEAR(plan[i].PathSection.StartZ, l.starts[i], 1e-4f) << "copy " << i;
      EXPECT_EQ(plan[i].Curve->Index, l.curveOf[i]) << "copy " << i;
      if (i + 1 < plan.size() && l.jumps.empty()) {  // end to end
        EXPECT_NEAR(plan[i].PathSection.EndZ, plan[i + 1].PathSection.StartZ, 1e-4f);
      }
    }
    EXPECT_NEAR(plan.back().PathSection.EndZ, l.lastEnd, 1e-4f);
    EXPECT_FLOAT_EQ(plan.front().ZScale, l.zScale);
  }
}

TEST_F(PlannerTest, TemplateSwitchUsesEachTemplatesOwnMeasurement) {
  Lay({10, 10}, {"t4", "t3"});
  auto plan = Plan();
  ASSERT_EQ(plan.size(), 6u);
  EXPECT_EQ(plan[2].Template->gameObject()->name, "t4");
  EXPECT_EQ(plan[3].Template->gameObject()->name, "t3");
  EXPECT_FLOAT_EQ(plan[3].TemplateInfo->Length, 3.0f);
}

// [SECTION] faces and overrides

// Face flags: S = removes start faces, E = removes end faces, one string per copy.
std::vector<std::string> Faces(const std::vector<RacetrackTemplateCopyParams>& plan) {
  std::vector<std::string> out;
  for (const auto& p : plan)
    out.push_back(std::string(p.RemoveStartFaces ? "S" : "-") + (p.RemoveEndFaces ? "E" : "-"));
  return out;
}

TEST_F(PlannerTest, InternalFacesStayWhereTheyCanBeSeen) {
  using V = std::vector<std::string>;
  // Off: nothing goes.
  Lay({10, 10}, {"t4", ""});
  EXPECT_EQ(Faces(Plan(false)), (V{"--", "--", "--", "--", "--"}));
  // On: the very first start and the last end stay, every joint inside the run goes.
  EXPECT_EQ(Faces(Plan(true)), (V{"-E", "SE", "SE", "SE", "S-"}));

  // A jump: the copy reaching into it keeps its end faces, the first after it its start faces.
  ResetAll();
  BoxTemplate("t4", 4.0f);
  Lay({8, 6, 8}, {"t4", "", ""}, {}, {false, true, false});
  EXPECT_EQ(Faces(Plan(true)), (V{"-E", "S-", "-E", "S-"}));

  // The same template named again on a later curve keeps both sides of that boundary.
  ResetAll();
  BoxTemplate("t4", 4.0f);
  Lay({8, 8}, {"t4", "t4"});
  EXPECT_EQ(Faces(Plan(true)), (V{"-E", "S-", "-E", "S-"}));
}

TEST_F(PlannerTest, PerCurveOverridesWinOnEveryCopy) {
  using V = std::vector<std::string>;
  auto* a = Arc(8, "t4");
  auto* b = Arc(8);
  a->RemoveStartInternalFaces = game::RemoveInternalFacesOption::Yes;  // the track's first copy too
  b->RemoveEndInternalFaces = game::RemoveInternalFacesOption::No;
  EXPECT_EQ(Faces(Plan(true)), (V{"SE", "SE", "S-", "S-"}));
  EXPECT_EQ(Faces(Plan(false)), (V{"S-", "S-", "--", "--"}));
}

// [SECTION] spacing series

TEST_F(PlannerTest, SpacingSeriesMovePastEachCopy) {
  DeclareTemplate("g24", [](eng::GameObject& root) {
    AddBox(root, "Road", {8, 0.2f, 24});
    AddGroup(root, 0, 10, 10);
  });
  Arc(48, "g24");
  auto plan = Plan();
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_TRUE(plan[0].SpacingGroupStates[0].IsActive);
  EXPECT_FLOAT_EQ(plan[0].SpacingGroupStates[0].ZOffset, 0.0f);
  // After the copy ending at 24 the series has moved on to 20: the next item stands at 30.
  EXPECT_FLOAT_EQ(plan[1].SpacingGroupStates[0].ZOffset, 20.0f);
  EXPECT_FALSE(plan[1].SpacingGroupStates[1].IsActive);
}

TEST_F(PlannerTest, SpacingSlotsContinueAcrossTemplatesAndStartAfresh) {
  // Both templates use slot 0; only the second uses slot 1.
  DeclareTemplate("a", [](eng::GameObject& root) {
    AddBox(root, "Road", {8, 0.2f, 7});
    AddGroup(root, 0, 2, 3);
  });
  DeclareTemplate("b", [](eng::GameObject& root) {
    AddBox(root, "Road", {8, 0.2f, 7});
    AddGroup(root, 0, 2, 3);
    AddGroup(*root.CreateChild("Posts"), 1, 1, 1);
    AddGroup(*root.CreateChild("Hidden"), 2, 1, 1)->gameObject()->SetActive(false);
    AddGroup(*root.CreateChild("TooDense"), 3, 0.1f, 0.1f);  // shorter than a segment
  });
  Arc(14, "a");
  Arc(14, "b");
  auto plan = Plan();
  ASSERT_EQ(plan.size(), 4u);
  const auto& s = plan[2].SpacingGroupStates;  // first copy of "b", at 14
  EXPECT_FLOAT_EQ(s[0].ZOffset, 15.0f);  // 0 -> 5 -> 15 (items at 2, 7, 12): the phase carried over
  EXPECT_TRUE(s[1].IsActive);
  EXPECT_FLOAT_EQ(s[1].ZOffset, 14.0f);  // new series starts where the template's first copy starts
  EXPECT_FALSE(s[2].IsActive);
  EXPECT_FALSE(s[3].IsActive);
}

// [SECTION] hashes and enumeration

TEST_F(PlannerTest, HashesSeeShapeScaleFlagsAndPhaseOnly) {
  DeclareTemplate("g4", [](eng::GameObject& root) {
    AddBox(root, "Road", {8, 0.2f, 4});
    AddGroup(root, 0, 1, 1);
  });
  Arc(40, "g4");
  auto plan = Plan();
  ASSERT_GE(plan.size(), 4u);
  auto hash = [](const RacetrackTemplateCopyParams& p) {
    game::Hasher h;
    return p.CalcHash(h);
  };
  auto spacing = [](const RacetrackTemplateCopyParams& p) {
    game::Hasher h;
    return p.CalcSpacingGroupsHash(h);
  };
  // Straight road: copies 1 and 2 have the same shape though they lie elsewhere.
  EXPECT_EQ(hash(plan[1]), hash(plan[2]));
  EXPECT_EQ(spacing(plan[1]), spacing(plan[2]));

  // The value mixes the scale, both flags and then the section, in that order.
  game::Hasher expected;
  expected.RoundedFloat(plan[1].ZScale).Bool(plan[1].RemoveStartFaces).Bool(plan[1].RemoveEndFaces);
  plan[1].PathSection.CalcHash(expected);
  EXPECT_EQ(hash(plan[1]), expected.Hash());

  // Half a period along: only the spacing hash moves.
  RacetrackTemplateCopyParams shifted = plan[1];
  shifted.SpacingGroupStates[0].ZOffset += 1.0f;
  EXPECT_EQ(hash(shifted), hash(plan[1]));
  EXPECT_NE(spacing(shifted), spacing(plan[1]));
  RacetrackTemplateCopyParams flagged = plan[1];
  flagged.RemoveEndFaces = !flagged.RemoveEndFaces;
  EXPECT_NE(hash(flagged), hash(plan[1]));

  // An inactive slot mixes a single 0.
  game::Hasher empties;
  for (int i = 0; i < game::MaxSpacingGroups; ++i) empties.Int(0);
  RacetrackTemplateCopyParams none = plan[1];
  none.SpacingGroupStates = {};
  EXPECT_EQ(spacing(none), empties.Hash());
}

TEST_F(PlannerTest, IsLazyAndStartsAfreshOnEachEnumeration) {
  Arc(10, "t4");
  auto curves = Curves();
  auto path = Track()->Path();
  auto planner = game::RacetrackBuilder::GetTemplateCopyParams(
      curves, path, game::RacetrackMeshInfoCache::Instance(), false);
  auto first = planner.Next();
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->PathSection.StartZ, 0.0f);
  int n = 0;
  for (const auto& p : planner) n += p.PathSection.StartZ >= 0.0f;
  EXPECT_EQ(n, 3);
  EXPECT_EQ(planner.ToList().size(), 3u);
}

// [SECTION] degenerate and random tracks

TEST_F(PlannerTest, ZeroLengthTemplateLeavesItsCurvesEmpty) {
  DeclareTemplate("flat", [](eng::GameObject& root) { AddBox(root, "Road", {8, 0.2f, 0}); });
  DeclareTemplate("empty", nullptr);
  Arc(10, "t4");
  Arc(10, "flat");
  Arc(10, "empty");
  Arc(10, "t4");
  eng::LogCapture log;
  auto plan = Plan();
  // t4 on curves 0 and 3 only; the copy reaching into curve 1 still ends at 12.
  ASSERT_EQ(plan.size(), 6u);
  EXPECT_EQ(plan[3].Curve->Index, 3);
  EXPECT_FLOAT_EQ(plan[3].PathSection.StartZ, 30.0f);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "'flat' has zero length"), 1);
  EXPECT_EQ(
      log.Count(eng::LogLevel::Warning,
                "RacetrackMeshTemplate 'empty' has no continuous meshes. Cannot measure length."),
      1);
}

TEST_F(PlannerTest, RunawayPlansStop) {
  BoxTemplate("tiny", 0.001f);
  Arc(1.0e6f, "tiny");  // a billion copies
  eng::LogCapture log;
  auto curves = CurvesOfRoot();  // no track: its path would be four million segments
  auto planner = game::RacetrackBuilder::GetTemplateCopyParams(
      curves,
      std::make_shared<game::RacetrackPath>(std::vector<game::RacetrackCurve*>{},
                                            game::RacetrackPathParams{}),
      game::RacetrackMeshInfoCache::Instance(), false);
  EXPECT_TRUE(planner.ToList().empty());
  EXPECT_TRUE(planner.Stopped());
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "Planning stopped"), 1);
}

// Random tracks and templates: the planner always ends, and what it plans is consistent.
TEST_F(PlannerTest, FuzzedTracksAlwaysEnd) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float oddLengths[] = {0.0f, -5.0f, 1e-3f, 1e30f, NAN, INFINITY, 0.25f, 3.0f};
  size_t planned = 0;
  for (int round = 0; round < 200; ++round) {
    ResetAll();
    const int templates = 1 + static_cast<int>(unit(rng) * 3);
    for (int t = 0; t < templates; ++t) {
      float len = unit(rng) < 0.2f ? oddLengths[rng() % 8] : 0.5f + unit(rng) * 12.0f;
      DeclareTemplate("f" + std::to_string(t), [len, &rng](eng::GameObject& root) {
        if (std::isfinite(len) && std::fabs(len) < 1e6f)
          AddBox(root, "Road", {4, 0.2f, std::fabs(len)}, 1);
        AddGroup(root, static_cast<int>(rng() % 20) - 2, (rng() % 30) * 0.5f - 2.0f,
                 (rng() % 30) * 0.5f);
      });
    }
    const int n = static_cast<int>(unit(rng) * 8);
    for (int i = 0; i < n; ++i) {
      float len = unit(rng) < 0.1f ? oddLengths[rng() % 8] : unit(rng) * 40.0f;
      std::string tpl = unit(rng) < 0.4f ? "f" + std::to_string(rng() % (templates + 1)) : "";
      auto* c = Arc(std::isfinite(len) && std::fabs(len) < 1e4f ? len : 5.0f, tpl);
      c->Length = len;  // odd lengths reach the planner, not the path
      c->IsJump = unit(rng) < 0.15f;
      c->AlignMeshesToEnd = unit(rng) < 0.3f;
      c->RemoveStartInternalFaces = static_cast<game::RemoveInternalFacesOption>(rng() % 4);
    }
    eng::LogCapture quiet;
    auto curves = CurvesOfRoot();
    for (size_t i = 0; i < curves.size(); ++i) curves[i]->Index = static_cast<int>(i);
    auto path = std::make_shared<game::RacetrackPath>(std::vector<game::RacetrackCurve*>{},
                                                      game::RacetrackPathParams{});
    auto plan = game::RacetrackBuilder::GetTemplateCopyParams(
                    curves, path, game::RacetrackMeshInfoCache::Instance(), unit(rng) < 0.5f)
                    .ToList();
    ASSERT_LE(plan.size(), static_cast<size_t>(game::RacetrackTemplateCopyPlanner::kMaxCopies))
        << "round " << round;
    planned += plan.size();
    for (const auto& p : plan) {
      ASSERT_TRUE(p.Template && p.TemplateInfo && p.TemplateInfo->CanBeLaid()) << "round " << round;
      ASSERT_TRUE(std::isfinite(p.PathSection.StartZ) && std::isfinite(p.PathSection.EndZ))
          << "round " << round;
    }
  }
  EXPECT_GT(planned, 1000u);  // the rounds did lay road
}

}  // namespace
}  // namespace test
