// Copy production and the builder's entry points: what Build and Update leave under the curves.
//
// clang-format off
// Index of this file:
// [SECTION] fixture
// [SECTION] copies
// [SECTION] spaced items
// [SECTION] update
// [SECTION] curves, rejections and host services
// [SECTION] random builds
// clang-format on
#include <algorithm>
#include <random>
#include <tuple>

#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "game/track/racetrack_surface.h"
#include "tests/game/track_mesh/track_mesh_fixture.h"

// [SECTION] fixture

namespace test {
namespace {

using game::RacetrackBuilder;
using game::RacetrackTemplateCopy;

// Tests declare templates under a path, add curves that name such a path, build, and then read the
// copies found under the curves. A curve with an empty path carries on with the template before
// it.
class BuilderTest : public TrackMeshTest {
 protected:
  /// A road box `length` long with a collider, and a post every 20 (10 before, 10 after).
  static void PostedRoad(const std::string& path, float length,
                         std::function<void(eng::GameObject&)> more = {}) {
    // The length and the extra step are captured by value, so the function stays valid however
    // long after this call it is run.
    DeclareTemplate(path, [length, more](eng::GameObject& root) {
      eng::MeshFilter* road = AddBox(root, "Road", {8, 0.2f, length});
      auto* collider = road->gameObject()->AddComponent<eng::MeshCollider>();
      collider->SetMesh(road->sharedMesh->vertices(), road->sharedMesh->GetTriangles(0));
      // The group has index 0, 10 before an item and 10 after it. Items therefore stand at 10, 30,
      // 50 and so on along the path, whatever the length of the road box.
      AddGroup(root, 0, 10, 10);
      AddSpaced(root, "Post", {5, 0, 0});
      // The default argument is an empty function, and calling that would throw.
      if (more) more(root);
    });
  }
  // The false means that no secondary texture coordinates are asked for.
  bool Build() { return RacetrackBuilder::Build(*Track(), false); }
  // Returns the summary of the update, which tells how many copies were created, kept as they
  // were, or kept with only their items redone.
  std::string Update() {
    EXPECT_TRUE(RacetrackBuilder::Update(*Track()));
    return Track()->LastUpdateMsg;
  }
  /// World z of every spaced item, copy by copy.
  std::vector<std::vector<float>> ItemZ() {
    // A copy without items still adds an empty list, so the outer index stays the index of the
    // copy.
    std::vector<std::vector<float>> out;
    for (auto* copy : Copies()) {
      out.emplace_back();
      for (auto* item : Items(*copy)) out.back().push_back(item->transform()->position().z);
    }
    return out;
  }
};

// [SECTION] copies

TEST_F(BuilderTest, CopiesAreNamedAndMarked) {
  DeclareTemplate("T", [](eng::GameObject& root) {
    eng::MeshFilter* road = AddBox(root, "Road", {8, 0.2f, 4});
    road->gameObject()->AddComponent<eng::MeshCollider>()->SetMesh(
        road->sharedMesh->vertices(), road->sharedMesh->GetTriangles(0));
    AddMesh(*road->gameObject()->CreateChild("Line"), {0.2f, 0.1f, 4});  // a second render mesh
    road->gameObject()
        ->CreateChild("Bare")
        ->AddComponent<eng::MeshCollider>();  // collider without a mesh
    AddGroup(root, 3, 2, 2);
    AddSpaced(root, "Post", {5, 0, 0});
  });
  Arc(4, "T", {}, "C");
  ASSERT_TRUE(Build());
  auto copies = Copies();
  ASSERT_EQ(copies.size(), 1u);
  eng::GameObject* root = copies[0]->gameObject();
  EXPECT_EQ(root->name, "C > T");
  EXPECT_EQ(root->transform()->parent()->gameObject()->name, "C");
  eng::Transform* road = root->transform()->Find("Road Continuous");
  ASSERT_NE(road, nullptr);
  ASSERT_NE(root->transform()->Find("Post Spacing group 3"), nullptr);
  // The index given to the group in the template must arrive both in the item's object name and in
  // its component.
  EXPECT_EQ(Items(*copies[0])[0]->SpacingGroupIndex, 3);

  // One surface, on the first render mesh's object.
  auto surfaces = root->GetComponentsInChildren<game::RacetrackSurface>(true);
  ASSERT_EQ(surfaces.size(), 1u);
  EXPECT_EQ(surfaces[0]->gameObject(), road->gameObject());
  EXPECT_EQ(surfaces[0]->StartCurveIndex, 0);
  EXPECT_EQ(surfaces[0]->EndCurveIndex, 0);

  // The copy draws and collides with meshes of its own; the template keeps its meshes.
  auto* filter = road->gameObject()->GetComponent<eng::MeshFilter>();
  auto* templateFilter = eng::Resources::Load("T")
                             ->transform()
                             ->Find("Road")
                             ->gameObject()
                             ->GetComponent<eng::MeshFilter>();
  // This compares the pointers: the copy has to own another mesh, or warping it would bend the
  // template and every later copy.
  EXPECT_NE(filter->sharedMesh, templateFilter->sharedMesh);
  EXPECT_EQ(filter->sharedMesh->name, "RoadMesh clone");
  auto* collider = road->gameObject()->GetComponent<eng::MeshCollider>();
  EXPECT_EQ(road->gameObject()->tag, "Road");
  EXPECT_EQ(collider->mesh()->vertices, filter->sharedMesh->vertices());
  auto* bare = road->Find("Bare")->gameObject();
  // The collider without a mesh is left without one and keeps its default tag, while the road's
  // collider, which has a mesh, was tagged "Road" above.
  EXPECT_EQ(bare->GetComponent<eng::MeshCollider>()->mesh(), nullptr);
  EXPECT_EQ(bare->tag, "Untagged");
}

TEST_F(BuilderTest, CopiesLieOnTheirSectionOfAMovedAndBentTrack) {
  BoxTemplate("t5", 5);
  Arc(10, "t5");
  Arc(10, "", {10, 90, 20});
  // The whole track is moved and turned, so a copy placed in track space but never taken to world
  // space would show up as an error.
  Root()->transform()->SetPosition({100, 5, 0});
  Root()->transform()->SetRotation(eng::Euler(0, 30, 0));
  ASSERT_TRUE(Build());
  auto path = Track()->Path();
  const eng::Matrix4x4 worldFromTrack = Root()->transform()->localToWorldMatrix();
  const auto& src = eng::Resources::Load("t5")
                        ->GetComponentInChildren<eng::MeshFilter>(true)
                        ->sharedMesh->vertices();
  auto plan = Plan();
  auto copies = Copies();
  ASSERT_EQ(copies.size(), plan.size());
  // The copies are matched with the planned sections by index, so both lists have to be in path
  // order.
  for (size_t k = 0; k < copies.size(); ++k) {
    auto* filter = copies[k]->GetComponentInChildren<eng::MeshFilter>();
    const eng::Matrix4x4 world = filter->transform()->localToWorldMatrix();
    for (size_t i = 0; i < src.size(); ++i) {
      float segZ;
      // A vertex's z in the template is its distance from the start of the section. The path
      // splits the sum into a segment and a rest: with a start of 5 and a z of 1.1 the sum is 6.1,
      // which is segment 24 (starting at 6.0) with 0.1 left over. The x and y stay as they are, in
      // the frame of that segment.
      auto seg = path->GetSegmentAndOffset(plan[k].PathSection.StartZ + src[i].z, segZ);
      eng::Vector3 expected = eng::MultiplyPoint3x4(worldFromTrack * seg->GetSegmentToTrack(segZ),
                                                    {src[i].x, src[i].y, segZ});
      ASSERT_TRUE(
          Near(eng::MultiplyPoint3x4(world, filter->sharedMesh->vertices()[i]), expected, 1e-3f))
          << "copy " << k << " vertex " << i;
    }
  }
}

// [SECTION] spaced items

TEST_F(BuilderTest, SpacedItemsContinueTheirSeries) {
  PostedRoad("p24", 24);
  Arc(48, "p24");
  ASSERT_TRUE(Build());
  // [0, 24) gets the item at 10, [24, 48) the one at 30 only.
  EXPECT_EQ(ItemZ(), (std::vector<std::vector<float>>{{10}, {30}}));
  // The item keeps its sideways offset of 5 from the template, while its z comes from the series.
  EXPECT_TRUE(Near(Items(*Copies()[0])[0]->transform()->position(), {5, 0, 10}));
}

TEST_F(BuilderTest, ItemsStopAtTheEndOfALoopButRunOnPastAnOpenEnd) {
  DeclareTemplate("p12", [](eng::GameObject& root) {
    AddBox(root, "Road", {8, 0.2f, 12});
    AddGroup(root, 0, 11, 1);
    AddSpaced(root, "Post", {5, 0, 0});
  });
  Arc(10, "p12");  // total length 10.25: the item at 11 lies past the end
  Track()->MeshOverrun = game::RacetrackMeshOverrunOption::Loop;
  // The track already exists with its path, so the changed option takes effect only once the path
  // is made again.
  Track()->InvalidatePath();
  ASSERT_TRUE(Build());
  // There is one copy, and it holds no items.
  EXPECT_EQ(ItemZ(), (std::vector<std::vector<float>>{{}}));
  Track()->MeshOverrun = game::RacetrackMeshOverrunOption::Extrapolate;
  Track()->InvalidatePath();
  ASSERT_TRUE(Build());
  // The item at 11 stands 0.75 past the end of the path, on its straight continuation, and still
  // within the 12 that the copy covers.
  EXPECT_EQ(ItemZ(), (std::vector<std::vector<float>>{{11}}));
}

TEST_F(BuilderTest, ItemsSkipSteepBanksAndPitches) {
  DeclareTemplate("p40", [](eng::GameObject& root) {
    AddBox(root, "Road", {8, 0.2f, 40});
    // With 10 before and 0 after, the series is 10, 20, 30. The item at 40 would belong to a next
    // copy, as this one covers 0 up to but not including 40.
    AddGroup(root, 0, 10, 0);
    AddSpaced(root, "Post", {5, 0, 0})->MaxZAngle = 30;
  });
  Arc(10, "p40");
  // The bank grows to 45 at z = 20, which is over the item's limit of 30, and the next curve
  // brings it back to 0 at z = 30. The items at 10 and 30 thus stand on level road.
  Arc(10, "", {0, 0, 45});  // banked 45 at its end, where the item at 20 stands
  Arc(10);
  Arc(10);
  ASSERT_TRUE(Build());
  EXPECT_EQ(ItemZ().at(0).size(), 2u);  // 10 and 30; 20 skipped, the series goes on
  EXPECT_NEAR(ItemZ()[0][1], 30.0f, 1e-3f);
}

TEST_F(BuilderTest, VerticalAndWidenedItems) {
  DeclareTemplate("posts", [](eng::GameObject& root) {
    AddBox(root, "Road", {8, 0.2f, 20});
    AddGroup(root, 0, 10, 10);
    auto* upright = AddSpaced(root, "Upright", {3, 0, 0});
    upright->IsVertical = true;
    upright->ApplyWidening = true;
    upright->transform()->SetLocalScale({2, 2, 2});
    AddSpaced(root, "Leaning", {-3, 0, 0});
  });
  // The track starts with the same angles and widening that its only curve ends with. Both are
  // then constant along the curve, so the item at z = 10 meets the full widening of 2 and not a
  // value halfway to it.
  Track()->StartCurveAngles = {-20, 0, 0};  // climbing at 20 degrees all along
  Track()->StartCurveWidening = {0, 2};
  auto* c = Arc(20, "posts", {-20, 0, 0});
  c->Widening = {0, 2};
  // The track was made before the curve was added and its start values set, so the path has to be
  // made again.
  Track()->InvalidatePath();
  ASSERT_TRUE(Build());
  auto* copy = Copies().at(0);
  eng::Transform* upright = copy->transform()->Find("Upright Spacing group 0");
  eng::Transform* leaning = copy->transform()->Find("Leaning Spacing group 0");
  ASSERT_TRUE(upright && leaning);
  EXPECT_TRUE(Near(upright->up(), eng::vec3::up));
  // Turning the item upright must not lose or skew the scale it was given in the template.
  EXPECT_TRUE(Near(upright->lossyScale(), {2, 2, 2}));
  // At a climb of 20 degrees the leaning item's up vector has a y of about 0.94 and a horizontal
  // part of about 0.34, well outside the tolerance of 0.1.
  EXPECT_FALSE(Near(leaning->up(), eng::vec3::up, 0.1f));
  // Widened by 2 on the right: the item at x = 3 stands at x = 5; the other one stays.
  auto seg = Track()->Path()->GetSegmentAtZ(10);
  // The segment's right axis is taken as a direction, without its position. The dot product then
  // measures only how far an item stands to the side of the path, whatever its height. The root
  // was not moved, so track space and world space agree here.
  eng::Vector3 right = eng::MultiplyVector(seg->GetSegmentToTrack(0), eng::vec3::right);
  EXPECT_NEAR(eng::Dot(upright->position() - seg->Position, right), 5.0f, 1e-3f);
  EXPECT_NEAR(eng::Dot(leaning->position() - seg->Position, right), -3.0f, 1e-3f);
}

// The template is 10 long on a curve of 20, so two copies are made and each problem is logged
// twice, once for each copy.
TEST_F(BuilderTest, SpacingProblemsAreReportedAndTheCopyStillMade) {
  DeclareTemplate("odd", [](eng::GameObject& root) {
    AddBox(root, "Road", {8, 0.2f, 10});
    AddSpaced(root, "Orphan", {0, 0, 0});  // no group above it
    eng::GameObject* bad = root.CreateChild("Bad");
    AddGroup(*bad, 16, 5, 5);
    AddSpaced(*bad, "Item", {});
    eng::GameObject* dense = root.CreateChild("Dense");
    // The spacing is the sum of both values, 0.2 here, which is rejected as too small. Items set
    // that close would be made in great numbers.
    AddGroup(*dense, 1, 0.1f, 0.1f);
    AddSpaced(*dense, "Item", {});
    eng::GameObject* hidden = root.CreateChild("Hidden");
    AddGroup(*hidden, 2, 5, 5);
    AddSpaced(*hidden, "Item", {});
    // The hidden object switches its group off along with it, which only earns a warning, but the
    // item is left out just like the others.
    hidden->SetActive(false);  // its group is never activated
  });
  Arc(20, "odd");
  eng::LogCapture log;
  ASSERT_TRUE(Build());
  ASSERT_EQ(Copies().size(), 2u);
  EXPECT_TRUE(Items(*Copies()[0]).empty());
  EXPECT_EQ(log.Count(eng::LogLevel::Error,
                      "Cannot find spacing group for spaced template component: Orphan"),
            2);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "Invalid spacing group 16 found in template: odd"), 2);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "Spacing too small in spacing group, in template: odd"),
            2);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "spacing group 2 is not active"), 2);
}

// [SECTION] update

TEST_F(BuilderTest, UpdateRightAfterBuildReusesEverything) {
  PostedRoad("p4", 4);
  Arc(12, "p4");
  Arc(12, "", {0, 45, 0});
  Arc(12);
  ASSERT_TRUE(Build());
  // Handles turn empty when their object is destroyed, so they show whether the same copies are
  // still there. Holding the meshes keeps them alive, so a new mesh cannot turn up at an old
  // address and pass for a reused one.
  std::vector<eng::Handle<RacetrackTemplateCopy>> before;
  std::vector<std::shared_ptr<eng::Mesh>> meshes;
  for (auto* c : Copies()) {
    before.emplace_back(c);
    meshes.push_back(c->GetComponentInChildren<eng::MeshFilter>()->sharedMesh);
  }
  // The track is 36 long and the template 4, which makes 9 copies. The later curves name no
  // template, so the first one's runs on through them.
  EXPECT_EQ(Update(), "0 template copies created, 9 unmodified, 0 spaced items only");
  auto after = Copies();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_TRUE(before[i]);
    EXPECT_EQ(after[i]->GetComponentInChildren<eng::MeshFilter>()->sharedMesh, meshes[i]);
  }
}

TEST_F(BuilderTest, UpdateMovesMatchingCopiesAndRedoesOnlyTheirItems) {
  PostedRoad("p4", 4);
  auto* first = Arc(12, "p4");
  first->AlignMeshesToEnd = true;
  Arc(12);
  // A jump carries no copies. The first build therefore makes 3 + 3 + 0 + 2 = 8.
  Arc(4)->IsJump = true;
  Arc(8);
  ASSERT_TRUE(Build());
  std::vector<std::shared_ptr<eng::Mesh>> meshes;
  for (auto* c : Copies())
    meshes.push_back(c->GetComponentInChildren<eng::MeshFilter>()->sharedMesh);

  // Two longer: the aligned first run is squeezed anew; the straight copies after it keep
  // their shape but stand 2 further on against the posts' series; past the jump the series
  // restarts with the copies, so those match exactly.
  first->Length = 14;
  Track()->InvalidatePath();
  // The first curve has 14 / 4 = 3.5 lengths to fill and gets four copies squeezed to 3.5 each,
  // all new. The three of the second curve keep their meshes but have their posts redone, and the
  // two after the jump stay as they are: 4 + 3 + 2 = 9.
  EXPECT_EQ(Update(), "4 template copies created, 2 unmodified, 3 spaced items only");
  auto copies = Copies();
  ASSERT_EQ(copies.size(), 9u);
  int reused = 0;
  // Every pair of a copy and an old mesh is compared, and a match adds 1. A mesh belongs to one
  // copy only, so the sum is the number of copies that kept theirs.
  for (auto* c : copies)
    for (auto& m : meshes) reused += c->GetComponentInChildren<eng::MeshFilter>()->sharedMesh == m;
  EXPECT_EQ(reused, 5);

  // What is left is what a fresh build makes.
  auto place = [&] {
    std::vector<std::pair<std::string, eng::Vector3>> out;
    for (auto* c : Copies()) {
      out.emplace_back(c->transform()->parent()->gameObject()->name, c->transform()->position());
      for (auto* item : Items(*c)) out.emplace_back("item", item->transform()->position());
    }
    // A reused copy may sit anywhere among its curve's children.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
      // The curves share the name "Curve", so z and then x decide the order among copies, and
      // likewise among items.
      return std::tie(a.first, a.second.z, a.second.x) < std::tie(b.first, b.second.z, b.second.x);
    });
    return out;
  };
  // The places have to be read before the next build, which replaces the updated copies. The list
  // holds plain names and positions, so it outlives them.
  auto updated = place();
  ASSERT_TRUE(Build());
  auto built = place();
  ASSERT_EQ(updated.size(), built.size());
  for (size_t i = 0; i < built.size(); ++i) {
    EXPECT_EQ(updated[i].first, built[i].first) << i;
    EXPECT_TRUE(Near(updated[i].second, built[i].second)) << i;
  }
}

TEST_F(BuilderTest, UpdateDestroysWhatIsLeftOver) {
  BoxTemplate("t4", 4);
  BoxTemplate("t5", 5);
  Arc(8, "t4");
  auto* second = Arc(10, "t5");
  ASSERT_TRUE(Build());
  second->Template.clear();  // t4 runs on instead
  Track()->InvalidatePath();
  // The two copies on the first curve stay. From 8 to the end at about 18 the template of length 4
  // needs three more, at 8, 12 and 16, the last running past the end. If the two old t5 copies
  // were still there, the count below would be 7 and not 5.
  EXPECT_EQ(Update(), "3 template copies created, 2 unmodified, 0 spaced items only");
  for (auto* c : Copies()) EXPECT_EQ(c->Template->gameObject()->name, "t4");
  EXPECT_EQ(Copies().size(), 5u);
}

// Random one-curve edits of a winding track: what Update leaves (reused copies moved, the
// rest made anew on the edited path) is what a whole Build on a path made afresh makes, copy
// for copy and vertex for vertex, within float rounding.
TEST_F(BuilderTest, UpdateAfterRandomEditsMatchesAFreshBuild) {
  PostedRoad("p4", 4);
  BoxTemplate("t3", 3);
  // The fixed seed gives the same edits on each run of one test program, so a failing round can be
  // repeated.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < 10; ++i) {
    // Curves 0, 4 and 8 start the posted road and curves 2 and 6 the plain one. The odd curves
    // name none, so each template also runs across a border between curves. Lengths lie between 6
    // and 16, and turns within 30 degrees to either side.
    auto* c = Arc(6 + unit(rng) * 10, i % 4 == 0 ? "p4" : (i % 4 == 2 ? "t3" : ""),
                  {unit(rng) * 10 - 5, unit(rng) * 60 - 30, unit(rng) * 20 - 10});
    c->Widening = {unit(rng), unit(rng)};
  }
  ASSERT_TRUE(Build());
  // World-space vertices of every copy, copies ordered by curve and place.
  auto shape = [&] {
    std::vector<std::pair<int, std::vector<eng::Vector3>>> out;
    for (auto* copy : Copies()) {
      auto& [curve, points] = out.emplace_back();
      // The curve's index is the key because the curves share one name.
      curve = copy->transform()->parent()->gameObject()->GetComponent<game::RacetrackCurve>()->Index;
      // The copy's own position has to come first, as the sort below reads it as element 0. The
      // vertices and then the items follow in the same order for both builds.
      points.push_back(copy->transform()->position());
      for (auto* f : copy->GetComponentsInChildren<eng::MeshFilter>(true))
        for (eng::Vector3 v : f->sharedMesh->vertices())
          points.push_back(f->transform()->TransformPoint(v));
      for (auto* item : Items(*copy)) points.push_back(item->transform()->position());
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
      return std::tie(a.first, a.second[0].z, a.second[0].x) <
             std::tie(b.first, b.second[0].z, b.second[0].x);
    });
    return out;
  };
  int reused = 0;
  for (int round = 0; round < 12; ++round) {
    auto curves = Curves();
    game::RacetrackCurve& c = *curves[rng() % curves.size()];
    // Each round changes one curve, either its turn by up to 10 degrees or its length. The changes
    // add up over the rounds, and because each round ends with a whole build, the next update
    // starts from a complete set of copies.
    if (rng() % 2) c.Angles.y += unit(rng) * 20 - 10;
    else c.Length = 6 + unit(rng) * 10;
    Track()->InvalidatePath();
    const std::string msg = Update();
    // Picks the second number out of the message. In "3 template copies created, 2 unmodified,
    // ..." the text after the first comma and space starts with 2, and the conversion stops at the
    // blank behind it.
    reused += std::stoi(msg.substr(msg.find(", ") + 2));
    auto updated = shape();
    const game::RacetrackPathParams params = Track()->GetRacetrackPathParams();
    // This form of Build takes a path made here from the curves and the track's own parameters.
    // The result therefore does not lean on the path the update used.
    ASSERT_TRUE(RacetrackBuilder::Build(curves,
                                        std::make_shared<const game::RacetrackPath>(curves, params),
                                        params.Transform, false, false,
                                        game::RacetrackMeshInfoCache::Instance()));
    auto built = shape();
    SCOPED_TRACE("round " + std::to_string(round) + ": " + msg);
    ASSERT_EQ(updated.size(), built.size());
    for (size_t i = 0; i < built.size(); ++i) {
      ASSERT_EQ(updated[i].first, built[i].first) << i;
      ASSERT_EQ(updated[i].second.size(), built[i].second.size()) << i;
      for (size_t v = 0; v < built[i].second.size(); ++v)
        ASSERT_TRUE(Near(updated[i].second[v], built[i].second[v], 2e-3f)) << i << " " << v;
    }
  }
  // Had no copy been reused in any round, the comparison would have tested only newly made copies.
  EXPECT_GT(reused, 0);
}

// [SECTION] curves, rejections and host services

TEST_F(BuilderTest, CurvesArePlacedAndGetRuntimeInfo) {
  Arc(10);
  Arc(10);
  Arc(10);
  // A respawn point lies 8 segments, or 2 units, into its curve but no further than the middle.
  // Here the curve starts at segment 30 / 0.25 = 120 and its middle is 1.5 or 6 segments on, so
  // 126 is taken, at z = 31.5.
  Arc(3);  // shorter than twice the respawn offset
  auto* track = Track();
  auto curves = Curves();
  // Puts each curve's object at the start of its stretch of the path, so the three of length 10
  // stand at 0, 10 and 20.
  RacetrackBuilder::PositionCurves(curves, *track->Path());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(curves[i]->Index, i);
    EXPECT_TRUE(Near(curves[i]->transform()->position(), {0, 0, 10.0f * i}));
  }
  ASSERT_TRUE(track->CurveInfos);  // computed when the track was made
  const auto& infos = *track->CurveInfos;
  ASSERT_EQ(infos.size(), 4u);
  EXPECT_FLOAT_EQ(infos[1].zOffset, 10);
  EXPECT_FLOAT_EQ(infos[2].zOffset, 20);
  // Curve 1: segment min(40 + 8, 60) = 48, at z = 12, 0.75 above the road.
  EXPECT_TRUE(Near(infos[1].RespawnPosition, {0, 0.75f, 12}));
  EXPECT_TRUE(Near(infos[1].Normal, eng::vec3::up));
  EXPECT_TRUE(Near(infos[1].RespawnRotation * eng::vec3::forward, eng::vec3::forward));
  // Curve 3 (30 to 33): its middle segment 126 comes before 120 + 8.
  EXPECT_TRUE(Near(infos[3].RespawnPosition, {0, 0.75f, 31.5f}));
}

TEST_F(BuilderTest, RejectedTemplatesChangeNothing) {
  BoxTemplate("t4", 4);
  // A road box of length 0 covers no path at all, however many copies are laid. The other name
  // tried below was never declared, so it cannot be loaded.
  DeclareTemplate("flat", [](eng::GameObject& root) { AddBox(root, "Road", {8, 0.2f, 0}); });
  Arc(8, "t4");
  auto* second = Arc(8);
  ASSERT_TRUE(Build());
  ASSERT_EQ(Copies().size(), 4u);
  for (const char* bad : {"flat", "missing"}) {
    SCOPED_TRACE(bad);
    second->Template = bad;
    Track()->InvalidatePath();
    eng::LogCapture log;
    EXPECT_FALSE(Build());
    EXPECT_FALSE(RacetrackBuilder::Update(*Track()));
    // Both calls have to find the bad template before they remove anything, so the four copies of
    // the good build are still there.
    EXPECT_EQ(Copies().size(), 4u);
    // Two is one message from Build and one from Update. The capture is made anew for each
    // template, so the counts do not add up.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, std::string("'") + bad + "'"), 2);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "nothing was changed"), 2);
  }
}

TEST_F(BuilderTest, BuildsRunOnTheRuntimeHostServicesAndRestoreTheCallers) {
  struct Recorder : game::IRacetrackHostServices {
    int changes = 0, secondaryUVs = 0;
    void ObjectCreated(eng::Object*) override { ++changes; }
    // Objects are really destroyed, but the parenting below does nothing. Copies made through this
    // host would never get under their curves, so a build that used it would go wrong.
    void DestroyObject(eng::Object* o) override { eng::DestroyImmediate(o); }
    void ObjectChanging(eng::Object*) override { ++changes; }
    void SetTransformParent(eng::Transform*, eng::Transform*) override {}
    void GenerateSecondaryUVSet(eng::Mesh*) override { ++secondaryUVs; }
  } host;
  BoxTemplate("t4", 4);
  Arc(8, "t4");
  // The track is made before the host is installed, so that nothing done while making it is
  // counted.
  Track();
  game::RacetrackHostServices::SetInstance(&host);
  // The curve of 8 takes two copies of length 4 with one mesh each. With true, secondary
  // coordinates are asked for once per mesh, which gives the 2 below.
  ASSERT_TRUE(RacetrackBuilder::Build(*Track(), true));
  EXPECT_EQ(&game::RacetrackHostServices::Instance(), &host);
  EXPECT_EQ(host.changes, 0);  // nothing recorded for undo
  // Secondary coordinates are asked of the caller's services: the run-time ones make none.
  EXPECT_EQ(host.secondaryUVs, 2);
  ASSERT_TRUE(RacetrackBuilder::Build(*Track(), false));
  EXPECT_EQ(host.secondaryUVs, 2);
  // An update stays on the run-time services.
  ASSERT_TRUE(RacetrackBuilder::Update(*Track()));
  EXPECT_EQ(&game::RacetrackHostServices::Instance(),
            &game::RuntimeRacetrackHostServices::Instance());
}

// [SECTION] random builds

// Random tracks through the whole builder: it always finishes, and its copies are finite.
TEST_F(BuilderTest, FuzzedBuildsFinish) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int round = 0; round < 25; ++round) {
    // Each round starts with an empty world. The reset also empties the root's handle, so the next
    // curve is put under a new root.
    ResetAll();
    PostedRoad("a", 2 + unit(rng) * 10);
    // The random values are drawn when the function runs. It refers to the generator and the
    // distribution, which both outlive the round.
    DeclareTemplate("b", [&](eng::GameObject& root) {
      AddBox(root, "Road", {6, 0.5f, 1 + unit(rng) * 6}, 3);
      // The two spaces can both come out close to 0. The builder then reports a spacing that is
      // too small and leaves the items out, which counts as a normal result here.
      AddGroup(root, static_cast<int>(rng() % 3), unit(rng) * 6, unit(rng) * 6);
      AddSpaced(root, "Lamp", {-4, 0, 1})->IsVertical = true;
    });
    const int n = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < n; ++i) {
      // A length can come out close to 0, and about half of the curves name no template. If none
      // before them does either, they stay bare.
      auto* c = Arc(unit(rng) * 30, unit(rng) < 0.5f ? (unit(rng) < 0.5f ? "a" : "b") : "",
                    {unit(rng) * 60 - 30, unit(rng) * 360 - 180, unit(rng) * 90 - 45});
      if (unit(rng) < 0.2f) {
        c->Type = game::RacetrackCurveType::Bezier;
        // The end lies at least 10 ahead, so the curve always leads forward from its start.
        c->EndPosition = {unit(rng) * 40 - 20, unit(rng) * 10, 10 + unit(rng) * 40};
      }
      c->IsJump = unit(rng) < 0.15f;
      c->AlignMeshesToEnd = unit(rng) < 0.3f;
      // Values run from -1 to 3, so a side can also be narrowed.
      c->Widening = {unit(rng) * 4 - 1, unit(rng) * 4 - 1};
    }
    // This is the first use of the track in the round, after all curves exist, so it is made with
    // the full set of them.
    Track()->RemoveInternalFaces = unit(rng) < 0.5f;
    Track()->MeshOverrun = unit(rng) < 0.5f ? game::RacetrackMeshOverrunOption::Loop
                                            : game::RacetrackMeshOverrunOption::Extrapolate;
    eng::LogCapture quiet;
    ASSERT_TRUE(Build()) << "round " << round;
    for (auto* copy : Copies())
      for (auto* f : copy->GetComponentsInChildren<eng::MeshFilter>(true))
        for (auto v : f->sharedMesh->vertices())
          ASSERT_TRUE(std::isfinite(v.x + v.y + v.z)) << "round " << round;
    // Nothing changed since the build, so however odd the track, every copy must be recognised as
    // matching.
    ASSERT_TRUE(RacetrackBuilder::Update(*Track())) << "round " << round;
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the message begins with the text. A count such as 10 does not pass.
    ASSERT_EQ(Track()->LastUpdateMsg.rfind("0 template copies created", 0), 0u)
        << "round " << round;
  }
}

}  // namespace
}  // namespace test
