// Template measurement and the cache of template data.
#include "engine/core/log.h"
#include "game/track_mesh/racetrack_uv_generator.h"
#include "tests/game/track_mesh/track_mesh_fixture.h"

namespace test {
namespace {

using game::RacetrackContinuous;
using game::RacetrackMeshInfoCache;
using game::RacetrackMeshTemplate;

// gtest makes a new fixture for each test, so each one measures into an empty cache of its own,
// apart from the shared RacetrackMeshInfoCache::Instance().
class MeshInfoCacheTest : public TrackMeshTest {
 protected:
  std::shared_ptr<const game::TemplateInfo> Info(const std::string& path) {
    return cache.GetTemplateInfo(eng::Resources::Load<RacetrackMeshTemplate>(path));
  }
  RacetrackMeshInfoCache cache;
};

// AddBox marks the object it makes as RacetrackContinuous. The search goes down each branch and
// stops at the first marker, so Inner gives no second result under "whole", while the unmarked
// root and Group of "branches" are passed through to reach A and B.
TEST_F(MeshInfoCacheTest, FindsTheTopmostMarkerOfEachBranch) {
  DeclareTemplate("whole", [](eng::GameObject& root) {
    root.AddComponent<RacetrackContinuous>();
    AddBox(root, "Inner", {1, 1, 3});  // nested: part of the root's subtree
  });
  DeclareTemplate("branches", [](eng::GameObject& root) {
    AddBox(root, "A", {1, 1, 3});
    eng::GameObject* group = root.CreateChild("Group");
    group->SetActive(false);  // inactive objects still head subtrees
    AddBox(*group, "B", {1, 1, 3});
  });
  auto whole =
      eng::Resources::Load<RacetrackMeshTemplate>("whole")->FindSubtrees<RacetrackContinuous>();
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0]->gameObject()->name, "whole");
  auto branches =
      eng::Resources::Load<RacetrackMeshTemplate>("branches")->FindSubtrees<RacetrackContinuous>();
  ASSERT_EQ(branches.size(), 2u);
  EXPECT_EQ(branches[1]->gameObject()->name, "B");
}

// Deep is 6 long and sits at z = 2, so the range is 2 to 8. Counting Off would push MaxZ to 20,
// and counting Later would push it to 50.
TEST_F(MeshInfoCacheTest, MeasuresTheFirstActiveContinuousMesh) {
  DeclareTemplate("t", [](eng::GameObject& root) {
    root.CreateChild("Bare")->AddComponent<RacetrackContinuous>();  // no mesh: passed over
    eng::GameObject* second = root.CreateChild("Second");
    second->AddComponent<RacetrackContinuous>();
    eng::GameObject* off = second->CreateChild("Off");
    AddMesh(*off, {1, 1, 20});
    off->SetActive(false);
    eng::GameObject* deep = second->CreateChild("Mid")->CreateChild("Deep");
    // The offset shows that Z is measured from the template's root. In the mesh's own space the
    // range would be 0 to 6.
    deep->transform()->SetLocalPosition({0, 0, 2});
    AddMesh(*deep, {1, 1, 6});
    AddBox(root, "Later", {1, 1, 50});  // later subtrees are not looked at
  });
  auto info = Info("t");
  ASSERT_TRUE(info);
  EXPECT_FLOAT_EQ(info->MinZ, 2);
  EXPECT_FLOAT_EQ(info->MaxZ, 8);
  EXPECT_FLOAT_EQ(info->Length, 6);
  EXPECT_TRUE(info->CanBeLaid());
}

TEST_F(MeshInfoCacheTest, RootScaleStretchesTheTemplate) {
  DeclareTemplate("long", [](eng::GameObject& root) {
    root.transform()->SetLocalScale({1, 1, 2});
    AddBox(root, "Road", {8, 0.2f, 5});
  });
  // The box is 5 deep and the root doubles Z: 5 * 2 = 10.
  EXPECT_FLOAT_EQ(Info("long")->Length, 10);
}

TEST_F(MeshInfoCacheTest, EntriesAreMadeOnceAndKeptUntilCleared) {
  BoxTemplate("t", 4);
  auto first = Info("t");
  EXPECT_EQ(Info("t"), first);
  auto* filter = eng::Resources::Load("t")->GetComponentInChildren<eng::MeshFilter>(true);
  auto vertices = cache.GetMeshVertexInfo(filter->sharedMesh);
  // The vertex count stays the same but every position becomes zero. The cache does not notice
  // edits to a mesh, so whoever changes one must call Clear before the new shape is seen.
  filter->sharedMesh->SetVertices(std::vector<eng::Vector3>(filter->sharedMesh->vertices().size()));
  EXPECT_EQ(cache.GetMeshVertexInfo(filter->sharedMesh), vertices);  // the old data, on purpose
  EXPECT_EQ(cache.GetTemplateInfo(nullptr), nullptr);
  EXPECT_EQ(cache.GetMeshVertexInfo(nullptr), nullptr);
  cache.Clear();
  EXPECT_NE(cache.GetMeshVertexInfo(filter->sharedMesh), vertices);
}

TEST_F(MeshInfoCacheTest, TemplatesThatCannotBeLaidSayWhy) {
  DeclareTemplate("empty", [](eng::GameObject& root) {
    root.CreateChild("Post")->AddComponent<game::RacetrackSpaced>();
  });
  DeclareTemplate("flat", [](eng::GameObject& root) { AddBox(root, "Road", {8, 0.2f, 0}); });
  DeclareTemplate("unlit", [](eng::GameObject& root) {
    AddBox(root, "Road", {8, 0.2f, 4})->sharedMesh->SetNormals({});
  });
  DeclareTemplate("untextured", [](eng::GameObject& root) {
    eng::MeshFilter* f = AddBox(root, "Road", {8, 0.2f, 4});
    f->sharedMesh->SetUVs(0, {});
    // The generator gets the renderer's own materials, so the submesh it finds by material is the
    // one that has just lost its texture coordinates.
    auto* g = f->gameObject()->AddComponent<game::RacetrackUVGenerator>();
    g->Materials = f->GetComponent<eng::MeshRenderer>()->sharedMaterials;
  });
  // Capturing has to begin before the first Info call, because the messages are written while a
  // template is measured.
  eng::LogCapture log;
  EXPECT_FALSE(Info("empty")->CanBeLaid());
  EXPECT_EQ(
      log.Count(eng::LogLevel::Warning,
                "RacetrackMeshTemplate 'empty' has no continuous meshes. Cannot measure length."),
      1);
  EXPECT_NE(Info("flat")->Problem.find("'flat' has zero length"), std::string::npos);
  auto unlit = Info("unlit");
  EXPECT_FALSE(unlit->CanBeLaid());
  EXPECT_NE(unlit->Problem.find("'unlit'"), std::string::npos);
  EXPECT_NE(unlit->Problem.find("0 normals for"), std::string::npos);
  EXPECT_NE(Info("untextured")->Problem.find("0 texture coordinates for"), std::string::npos);
  // Three of the templates have a Problem text checked above, yet only two errors are logged, so a
  // Problem does not by itself mean an error in the log.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);  // each limit breach, once, when measured
}

}  // namespace
}  // namespace test
