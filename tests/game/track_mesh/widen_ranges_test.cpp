// Widen ranges: how template X moves when the road is widened, and which ranges govern a mesh.
#include <glm/gtc/matrix_transform.hpp>

#include "game/track_mesh/racetrack_widen_ranges.h"
#include "tests/game/track_mesh/track_mesh_fixture.h"

namespace test {
namespace {

using Range = game::RacetrackWidenRanges::Range;
using Ranges = game::RacetrackWidenRanges::Ranges;

// Checks how widening a road shifts template X positions, first as plain arithmetic on ranges and
// then as a lookup on a template. A Range moves points beyond its outer end by the full
// adjustment, stretches those inside it in proportion and leaves the rest alone, while MinWidth
// limits narrowing. The lookup test then asks RacetrackBuilder which ranges apply to a whole
// subtree and to single meshes inside a clone, where ranges come back in template space.
TEST(WidenRange, AdjustLeftAndRight) {
  struct Case {
    const char* what;
    Range range;
    float adjustment;
    float x;
    float left;   // AdjustLeft(x)
    float right;  // AdjustRight of the mirrored zone at -x, negated
  };
  // Widths are 2, 2, 0.5 and 0. Narrowing firm by 1.5 is cut to 1, its width less MinWidth, so -5
  // goes to -4; narrow is already below its minimum and cannot shrink at all.
  const Range zone(-4, -2, 0), firm(-4, -2, 1), narrow(-4, -3.5f, 1), split(-2, -2, 0);
  const Case cases[] = {
      {"outside moves by the full amount", zone, 1, -5, -6, -6},
      {"the outer end moves with it", zone, 1, -4, -5, -5},
      {"inside is stretched", zone, 1, -3, -3.5f, -3.5f},
      {"the inner end stays", zone, 1, -2, -2, -2},
      {"the inner side stays", zone, 1, 3, 3, 3},
      {"narrowing stops at MinWidth", firm, -1.5f, -5, -4, -4},
      {"a zone at MinWidth ignores narrowing", narrow, -2, -5, -5, -5},
      {"but still widens", narrow, 2, -5, -7, -7},
      {"a split point moves the outside", split, 1, -2.5f, -3.5f, -3.5f},
      {"and keeps the point itself", split, 1, -2, -2, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(c.range.AdjustLeft(c.x, c.adjustment), c.left);
    // Negating swaps the ends, so X1 comes first to keep X0 the smaller: [-4, -2] becomes [2, 4].
    // AdjustRight(5, 1) then gives 6, which negated matches the left result of -6.
    Range mirrored(-c.range.X1, -c.range.X0, c.range.MinWidth);
    EXPECT_FLOAT_EQ(-mirrored.AdjustRight(-c.x, c.adjustment), c.right);
  }
  // The zone [-4, -2] narrowed with MinWidth 1 ends up [-3, -2].
  EXPECT_FLOAT_EQ(firm.AdjustLeft(-4, -1.5f), -3);
}

TEST(WidenRange, ZeroRangesMoveEachSideOutwardOnly) {
  const Ranges& zero = Ranges::zero;
  EXPECT_FLOAT_EQ(zero.Apply(-1, {2, 3}), -3);
  EXPECT_FLOAT_EQ(zero.Apply(1, {2, 3}), 4);
  EXPECT_FLOAT_EQ(zero.Apply(0, {2, 3}), 0);
  // A range of no width has nothing to give up, so negative widening leaves both sides in place.
  EXPECT_FLOAT_EQ(zero.Apply(-1, {-2, -3}), -1);
  EXPECT_FLOAT_EQ(zero.Apply(1, {-2, -3}), 1);
}

TEST(WidenRange, TransformScalesEndsAndWidthButOffsetsOnlyEnds) {
  // The scale applies first, so x becomes 2x + 1: -4 goes to -7 and -2 to -3. A width has no
  // position, so MinWidth only doubles, from 1 to 2.
  eng::Matrix4x4 m = glm::translate(eng::Matrix4x4(1), eng::Vector3(1, 5, 7)) *
                     glm::scale(eng::Matrix4x4(1), eng::Vector3(2, 1, 1));
  Range r = Range(-4, -2, 1).Transform(m);
  EXPECT_FLOAT_EQ(r.X0, -7);
  EXPECT_FLOAT_EQ(r.X1, -3);
  EXPECT_FLOAT_EQ(r.MinWidth, 2);
}

// The lookup needs registered templates and game objects, hence the fixture; the tests above need
// only numbers.
class WidenLookupTest : public TrackMeshTest {};

TEST_F(WidenLookupTest, NearestRangesWinWithinTheTemplate) {
  DeclareTemplate("railed", [](eng::GameObject& root) {
    auto* rootRanges = root.AddComponent<game::RacetrackWidenRanges>();
    rootRanges->Left = Range(-4, -2, 0);
    AddBox(root, "Road", {8, 0.2f, 4});
    // The -4 shifts the mesh's vertices and not the Rail object, so it plays no part in the range
    // figures expected below.
    eng::MeshFilter* rail = AddBox(root, "Rail", {0.2f, 1, 4}, 1, {-4, 0, 0});
    eng::GameObject* railPart = rail->gameObject()->CreateChild("Part");
    railPart->transform()->SetLocalPosition({1, 0, 0});
    railPart->transform()->SetLocalScale({2, 1, 1});
    auto* own = railPart->AddComponent<game::RacetrackWidenRanges>();
    own->Left = Range(-1, 0, 0);
    AddMesh(*railPart, {0.2f, 1, 4});
  });
  auto* t = eng::Resources::Load<game::RacetrackMeshTemplate>("railed");
  auto subtrees = t->FindSubtrees<game::RacetrackContinuous>();
  // Part carries no RacetrackContinuous, so it belongs to the Rail subtree and does not count as a
  // third.
  ASSERT_EQ(subtrees.size(), 2u);
  // Without a clone of its own, a subtree uses the root's ranges.
  Ranges road = game::RacetrackBuilder::GetWidenRangeForSubtree(*t, *subtrees[0]);
  EXPECT_FLOAT_EQ(road.Left.X0, -4);
  // Inside a clone, the rail part's own ranges (scaled by 2, moved by 1) govern its mesh only.
  eng::GameObject* clone = eng::Instantiate(subtrees[1]->gameObject());
  clone->transform()->SetPosition({100, 0, 0});  // where the copy stands does not matter
  auto filters = clone->GetComponentsInChildren<eng::MeshFilter>(true);
  ASSERT_EQ(filters.size(), 2u);
  Ranges railOwn =
      game::RacetrackBuilder::GetWidenRangeForMesh(*t, *subtrees[1], *clone, *filters[1]);
  // Part's range [-1, 0] becomes [-1, 1] under 2x + 1, its scale and position.
  EXPECT_FLOAT_EQ(railOwn.Left.X0, 1 - 2);
  EXPECT_FLOAT_EQ(railOwn.Left.X1, 1);
  // The first filter is on the clone's root, above Part, so Part's ranges do not reach it and the
  // template root's apply unchanged.
  Ranges rail = game::RacetrackBuilder::GetWidenRangeForMesh(*t, *subtrees[1], *clone, *filters[0]);
  EXPECT_FLOAT_EQ(rail.Left.X0, -4);
  EXPECT_FLOAT_EQ(rail.Left.X1, -2);
}

}  // namespace
}  // namespace test
