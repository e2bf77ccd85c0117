// Meshes, materials and renderers without any graphics context.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "tests/support/fresh_test.h"

namespace eng {
namespace {

using RenderData = ::test::FreshTest;

// Checks the CPU side of meshes, materials, renderers and textures, with no context to draw in.
// Most tests start from this unit quad in the XZ plane, which has four vertices and two triangles
// that share the diagonal from vertex 0 to vertex 2. Rejected input is observed in two ways:
// LogCapture must have seen the message, and the object must still hold its earlier data. The
// copying tests then change one object and read the other to show which state is shared.
std::shared_ptr<Mesh> Quad() {
  auto m = std::make_shared<Mesh>("quad");
  m->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
  m->SetTriangles({0, 1, 2, 0, 2, 3});
  return m;
}

TEST_F(RenderData, SetTrianglesRefusesBadIndicesAndKeepsTheOldOnes) {
  struct Case {
    const char* what;
    std::vector<int> indices;
    const char* message;
  } cases[] = {
      {"not whole triangles", {0, 1}, "whole number of triangles"},
      {"index past the vertices", {0, 1, 4}, "outside the 4 vertices"},
      {"negative index", {0, -1, 2}, "outside the 4 vertices"},
  };
  // Each case gets a new quad, so the 6 indices expected afterwards can only be the quad's own.
  // With 4 vertices the valid indices are 0 to 3, which makes 4 the first one out of range.
  for (const Case& c : cases) {
    auto m = Quad();
    LogCapture log;
    EXPECT_FALSE(m->SetTriangles(c.indices, 0)) << c.what;
    EXPECT_EQ(m->GetTriangles(0).size(), 6u) << c.what;
    EXPECT_TRUE(log.Contains(c.message)) << c.what;
  }
  auto m = Quad();
  // Writing submesh 2 of a mesh that has only submesh 0 grows the count to 3 and leaves submesh 1
  // empty. The joined list then holds 6 + 0 + 3 = 9 indices. Reading submesh 7, which doesn't
  // exist, gives an empty list.
  EXPECT_TRUE(m->SetTriangles({0, 2, 3}, 2));
  EXPECT_EQ(m->subMeshCount(), 3);
  EXPECT_TRUE(m->GetTriangles(1).empty());
  EXPECT_EQ(m->triangles().size(), 9u);
  EXPECT_TRUE(m->GetTriangles(7).empty());
}

TEST_F(RenderData, NormalsBoundsAndTangentsFollowTheTriangles) {
  auto m = Quad();
  m->RecalculateNormals();
  // For triangle 0, 1, 2 the edges from vertex 0 are (0, 0, 1) and (1, 0, 1), and their cross
  // product is (0, 1, 0).
  for (auto& n : m->normals()) EXPECT_NEAR(n.y, 1.0f, 1e-5f) << "clockwise from above faces up";
  EXPECT_EQ(m->bounds().min(), Vector3(0, 0, 0));
  EXPECT_EQ(m->bounds().max(), Vector3(1, 0, 1));
  // Here u equals x and v equals z at each corner, so the direction in which u grows, which is the
  // tangent, must be +X.
  m->SetUVs(0, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m->RecalculateTangents();
  ASSERT_EQ(m->tangents().size(), 4u);
  EXPECT_NEAR(m->tangents()[0].x, 1.0f, 1e-5f) << "u runs along +X";
  LogCapture log;
  // Channel 8 is the first one past the end. The call must log and leave channel 0 with its four
  // entries.
  m->SetUVs(8, {});
  EXPECT_TRUE(log.Contains("outside 0..7"));
  EXPECT_EQ(m->uv(0).size(), 4u);
}

TEST_F(RenderData, CloneIsIndependentAndVersionsChange) {
  auto m = Quad();
  auto v = m->version();
  auto c = m->Clone();
  // A clone gets a version of its own although its data is equal, so the two meshes can't be
  // mistaken for each other by version number. Editing the clone must not change the version of
  // the source.
  EXPECT_NE(c->version(), v);
  c->SetVertices({{5, 5, 5}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
  EXPECT_EQ(m->vertices()[0], Vector3(0));
  EXPECT_EQ(m->version(), v);
}

TEST_F(RenderData, RendererMaterialsAreOwnCopiesSharedMaterialsAreShared) {
  // A car template's brake light: each copy of the car changes its own material only.
  auto tmpl = GameObject::Create("Car");
  tmpl->AddComponent<MeshFilter>(Quad());
  auto paint = std::make_shared<Material>("CarPaint");
  auto brake = std::make_shared<Material>("CarBrakeLight");
  brake->SetColor(Color(0.4f, 0.0f, 0.0f, 1));
  tmpl->AddComponent<MeshRenderer>()->sharedMaterials = {paint, brake};
  GameObject* a = Instantiate(tmpl);
  GameObject* b = Instantiate(tmpl);
  auto* ra = a->GetComponent<MeshRenderer>();
  auto* rb = b->GetComponent<MeshRenderer>();
  EXPECT_EQ(ra->sharedMaterials[1], brake) << "copies share materials until asked for their own";
  EXPECT_EQ(a->GetComponent<MeshFilter>()->sharedMesh,
            tmpl->GetComponent<MeshFilter>()->sharedMesh);

  Material* mine = nullptr;
  // The call to materials() is what gives this renderer its own copies. The copy is found by part
  // of its name, so the name must still contain "Brake" after copying.
  for (auto& m : ra->materials())
    if (m->name.find("Brake") != std::string::npos) mine = m.get();
  ASSERT_NE(mine, nullptr);
  Color before = mine->GetColor("_Color");
  mine->SetColor("_Color", Color(1, 0, 0, 0.5f));
  EXPECT_EQ(brake->color(), Color(0.4f, 0, 0, 1)) << "the template's material is untouched";
  EXPECT_EQ(rb->sharedMaterials[1]->color(), Color(0.4f, 0, 0, 1)) << "the other car is untouched";
  mine->SetColor("_Color", before);
  EXPECT_EQ(mine->color(), Color(0.4f, 0, 0, 1));
  // A second call must return the same objects. If it copied again, the pointer held in mine would
  // no longer be the material that the renderer uses.
  EXPECT_EQ(ra->materials()[1].get(), mine) << "the copies are made once";
}

TEST_F(RenderData, MaterialPropertiesAndRendererBounds) {
  Material m("Glass", Shader::Find("Transparent"));
  EXPECT_TRUE(m.isTransparent());
  EXPECT_EQ(m.color(), Color(1));
  // A colour that was never set reads as zero and a float as the caller's default, while the main
  // colour starts as white.
  EXPECT_FALSE(m.HasColor("_EmissionColor"));
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0));
  EXPECT_EQ(m.GetFloat("_Glossiness", 0.25f), 0.25f);
  m.SetFloat("_Glossiness", 0.7f);
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.7f);
  EXPECT_EQ(Shader::Find("NoSuchShader"), nullptr);

  auto go = GameObject::Create("Box");
  render::MeshBuilder b;
  b.Box(Vector3(0), Vector3(2, 2, 2));
  go->AddComponent<MeshFilter>(b.Build("box"));
  auto* r = go->AddComponent<MeshRenderer>();
  go->transform()->SetPosition(Vector3(10, 0, 0));
  go->transform()->SetRotation(Euler(0, 45, 0));
  Bounds wb = r->bounds();
  EXPECT_NEAR(wb.center.x, 10, 1e-4f);
  // The box has half sizes of 1, so turned by 45 degrees it reaches cos 45 + sin 45 = 1.414 along
  // world X. Bounds that were only moved and not turned would still give 1.
  EXPECT_NEAR(wb.extents.x, std::sqrt(2.0f), 1e-4f) << "a turned box has a wider world box";
}

TEST_F(RenderData, ASingleChannelTextureKeepsOneByteAPixel) {
  auto t = Texture2D::SingleChannel(16, 8);
  EXPECT_TRUE(t->singleChannel());
  EXPECT_EQ(t->pixels().size(), 16u * 8u) << "a quarter of an RGBA copy";
  t->SetPixel(3, 2, Color(0.5f, 0.9f, 0.1f, 1));  // only red is kept
  const Color c = t->GetPixel(3, 2);
  // Red is stored in one byte: 0.5 * 255 = 127.5 rounds up to 128. Reading spreads that byte over
  // the other channels, alpha included.
  EXPECT_NEAR(c.r, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(c.r, c.g);
  EXPECT_EQ(c.r, c.a);
  EXPECT_EQ(t->GetPixel(4, 2).r, 0) << "the rest starts empty";
  t->SetPixel(16, 0, Color(1));  // outside: ignored
  EXPECT_EQ(t->pixels().size(), 16u * 8u);
}

}  // namespace
}  // namespace eng
