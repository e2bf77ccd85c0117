// glTF models: what is saved comes back, and a bad file adds nothing.
#include "engine/render/gltf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "tests/support/fresh_test.h"

namespace eng {
namespace {

// Round-trips a small model through SaveGltf and LoadGltf in both container forms, then feeds the
// loader broken files. The fixture gives each test process a scratch directory named after its
// process id, so that parallel runs don't overwrite each other's files, and deletes it once the
// base teardown is done. The round trip compares the loaded tree with the objects still in memory,
// while the failure test checks that the root gets no children and that the message names the
// file.
class RenderGltf : public ::test::FreshTest {
 protected:
  void SetUp() override {
    FreshTest::SetUp();
    dir = std::filesystem::temp_directory_path() / ("stuntway_gltf_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    FreshTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(RenderGltf, SavedModelLoadsBackWithNamesPosesSubmeshesAndMaterials) {
  for (const char* file : {"model.glb", "model.gltf"}) {
    auto root = GameObject::Create("Model");
    GameObject* body = root->CreateChild("Body");
    body->transform()->SetLocalPosition(Vector3(1, 2, 3));
    body->transform()->SetLocalRotation(Euler(10, 20, 30));
    // Two boxes go into separate submeshes of one mesh, so the two materials set below have to
    // come back in submesh order.
    render::MeshBuilder b;
    b.Box(Vector3(0.5f, 0, 0), Vector3(1, 1, 2));
    b.SetSubmesh(1);
    b.Box(Vector3(-1, 0, 0), Vector3(0.2f, 0.2f, 0.2f));
    auto mesh = b.Build("BodyMesh");
    body->AddComponent<MeshFilter>(mesh);
    auto paint = std::make_shared<Material>("CarPaint");
    paint->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    auto brake = std::make_shared<Material>("CarBrakeLight");
    brake->SetColor("_EmissionColor", Color(0.5f, 0, 0, 1));
    auto tex = std::make_shared<Texture2D>(4, 2, Color(0, 1, 0, 1));
    // One red texel in an otherwise green 4x2 image gives the picture an orientation: flipped
    // vertically, the red would come back at (0, 1) and the check of (0, 0) would fail.
    tex->SetPixel(0, 0, Color(1, 0, 0, 1));
    paint->mainTexture = tex;
    body->AddComponent<MeshRenderer>()->sharedMaterials = {paint, brake};
    body->CreateChild("DecorPoint")->transform()->SetLocalPosition(Vector3(0, 1.5f, -0.5f));

    std::string err;
    std::string path = (dir / file).string();
    ASSERT_TRUE(render::SaveGltf(*root, path, err)) << err;

    // Loading goes into a new root, so whatever is found below it came from the file and not from
    // the model that was saved.
    auto loaded = GameObject::Create("Loaded");
    ASSERT_TRUE(render::LoadGltf(path, *loaded, err)) << err;
    Transform* lb = loaded->transform()->Find("Body");
    ASSERT_NE(lb, nullptr) << file;
    EXPECT_LT(Distance(lb->localPosition(), Vector3(1, 2, 3)), 1e-5f);
    EXPECT_LT(Angle(lb->localRotation(), Euler(10, 20, 30)), 0.01f);
    ASSERT_NE(lb->Find("DecorPoint"), nullptr);
    EXPECT_LT(Distance(lb->Find("DecorPoint")->localPosition(), Vector3(0, 1.5f, -0.5f)), 1e-5f);
    auto* f = lb->gameObject()->GetComponent<MeshFilter>();
    auto* r = lb->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(f && r && f->sharedMesh);
    const Mesh& m = *f->sharedMesh;
    ASSERT_EQ(m.subMeshCount(), 2);
    // The counts must match before the loop, which indexes both meshes with the same i. Vertices
    // are compared one by one, so their order has to survive as well.
    ASSERT_EQ(m.vertexCount(), mesh->vertexCount());
    for (int i = 0; i < m.vertexCount(); ++i) {
      EXPECT_LT(Distance(m.vertices()[i], mesh->vertices()[i]), 1e-5f);
      EXPECT_LT(Distance(m.normals()[i], mesh->normals()[i]), 1e-5f);
      EXPECT_LT(glm::length(m.uv(0)[i] - mesh->uv(0)[i]), 1e-5f);
    }
    EXPECT_EQ(m.GetTriangles(1), mesh->GetTriangles(1)) << "winding survives the mirror";
    ASSERT_EQ(r->sharedMaterials.size(), 2u);
    EXPECT_EQ(r->sharedMaterials[0]->name, "CarPaint");
    EXPECT_LT(glm::length(r->sharedMaterials[0]->color() - Color(0.2f, 0.4f, 0.6f, 1)), 1e-5f);
    EXPECT_EQ(r->sharedMaterials[1]->name, "CarBrakeLight");
    EXPECT_EQ(r->sharedMaterials[1]->GetColor("_EmissionColor"), Color(0.5f, 0, 0, 1));
    auto lt = r->sharedMaterials[0]->mainTexture;
    ASSERT_TRUE(lt) << file;
    EXPECT_EQ(lt->width(), 4);
    EXPECT_EQ(lt->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(lt->GetPixel(1, 1), Color(0, 1, 0, 1));
  }
}

TEST_F(RenderGltf, UnreadableFilesAddNothingAndSayWhy) {
  std::ofstream(dir / "junk.gltf") << "{ not json";
  // The text begins with the binary glTF magic but goes on with filler, so the file gets past a
  // check of the first four bytes and must fail on the rest of the header.
  std::ofstream(dir / "junk.glb") << "glTFxxxxxxxx";
  // This is valid JSON whose accessor asks for more than the buffer has: 100 VEC3 elements of
  // 32-bit floats take 100 * 12 = 1200 bytes, and the buffer holds 4. Node A is sound and comes
  // before the broken B, so a loader that adds nodes as it goes would leave A behind.
  std::string bad =
      R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":4,"uri":"data:application/octet-stream;base64,AAAAAA=="}],
    "bufferViews":[{"buffer":0,"byteLength":4}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":100,"type":"VEC3"}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"nodes":[{"name":"A"},{"name":"B","mesh":0}],
    "scenes":[{"nodes":[0,1]}]})";
  std::ofstream(dir / "short.gltf") << bad;
  for (const char* file : {"missing.glb", "junk.gltf", "junk.glb", "short.gltf"}) {
    auto root = GameObject::Create("Root");
    std::string err;
    EXPECT_FALSE(render::LoadGltf((dir / file).string(), *root, err)) << file;
    EXPECT_NE(err.find(file), std::string::npos) << err;
    EXPECT_EQ(root->transform()->childCount(), 0)
        << file << ": a failed load leaves the root as it was";
  }
}

}  // namespace
}  // namespace eng
