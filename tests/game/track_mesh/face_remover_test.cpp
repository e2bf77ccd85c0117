// Internal face removal: caps on a template's start and end planes.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "game/track_mesh/racetrack_mesh_internal_face_remover.h"

namespace test {
namespace {

using game::RacetrackMeshInternalFaceRemover;

// A quad cap at z = 0, a quad cap at z = 2, a side triangle and a triangle near the start.
const std::vector<eng::Vector3> kVerts = {
    {0, 0, 0},       {1, 0, 0},       {1, 1, 0}, {0, 1, 0},  // start cap
    {0, 0, 2},       {1, 0, 2},       {1, 1, 2}, {0, 1, 2},  // end cap
    {0, 0, 0.5f},                                            // off the start plane
    {0, 0, 0.0009f}, {0, 0, 0.0011f},                        // just inside / outside the tolerance
};
const std::vector<int> kStartCap = {0, 1, 2, 0, 2, 3};
const std::vector<int> kEndCap = {4, 5, 6, 4, 6, 7};

std::vector<int> Remove(bool start, bool end, std::vector<int> tris,
                        const eng::Matrix4x4& m = eng::Matrix4x4(1)) {
  RacetrackMeshInternalFaceRemover remover(kVerts, m, start, end, 0.0f + 0.001f, 2.0f - 0.001f);
  return remover.Apply(std::move(tris));
}

TEST(FaceRemover, DropsOnlyFacesLyingOnARemovedPlane) {
  std::vector<int> all = kStartCap;
  all.insert(all.end(), kEndCap.begin(), kEndCap.end());
  EXPECT_EQ(Remove(false, true, all), kStartCap);
  EXPECT_EQ(Remove(true, false, all), kEndCap);
  EXPECT_TRUE(Remove(true, true, all).empty());
  EXPECT_EQ(Remove(false, false, all), all);
  EXPECT_EQ(Remove(true, true, {}), std::vector<int>{});
}

TEST(FaceRemover, EveryCornerMustBeOnThePlane) {
  EXPECT_EQ(Remove(true, true, {0, 1, 8}), (std::vector<int>{0, 1, 8}));     // one corner 0.5 in
  EXPECT_TRUE(Remove(true, false, {0, 1, 9}).empty());                       // 0.0009: on the plane
  EXPECT_EQ(Remove(true, false, {0, 1, 10}), (std::vector<int>{0, 1, 10}));  // 0.0011: off it
}

TEST(FaceRemover, MeasuresInTemplateSpaceAndKeepsBrokenTriangles) {
  // Mesh space shifted by 2 along Z: its start cap is the template's end plane.
  eng::Matrix4x4 shift = glm::translate(eng::Matrix4x4(1), eng::Vector3(0, 0, 2));
  EXPECT_TRUE(Remove(false, true, kStartCap, shift).empty());
  // An index outside the vertices is never taken for a cap.
  EXPECT_EQ(Remove(true, true, {0, 1, 99}), (std::vector<int>{0, 1, 99}));
}

}  // namespace
}  // namespace test
