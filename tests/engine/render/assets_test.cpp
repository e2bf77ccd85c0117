// The generated assets as the game uses them: car models with their named parts, the sprite
// atlases with every icon name, the font; and the asset folder override.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/font.h"
#include "engine/render/gltf.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "tests/support/fresh_test.h"

namespace eng {
namespace {

class RenderAssets : public ::test::FreshTest {
 protected:
  void TearDown() override {
    // The world is emptied before the sprites are cleared. Sprites is static, so atlases loaded by
    // one test would otherwise still be there for the next.
    Engine::Reset();
    render::Sprites::Clear();
  }
};

TEST_F(RenderAssets, EveryCarHasBodyWheelsRimsBrakeLightsExhaustAndDecorPoint) {
  for (int id = 0; id < 25; ++id) {
    auto root = GameObject::Create("car");
    std::string err;
    // The model is loaded into an object the test has already made, and err explains a failure.
    ASSERT_TRUE(
        render::LoadGltf(eng::AssetPath("cars/car_" + std::to_string(id) + ".glb"), *root, err))
        << err;
    Transform* t = root->transform();
    ASSERT_NE(t->Find("CarBody"), nullptr) << id;
    auto* body = t->Find("CarBody")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    // Counted by name, because exactly one material may be the brake light: with none or several,
    // the lamp could not be picked out by its name.
    int brake = 0;
    for (auto& m : body->sharedMaterials)
      if (m->name.find("Brake") != std::string::npos) ++brake;
    EXPECT_EQ(brake, 1) << "car " << id << " has one brake-light material";
    // Materials are matched to submeshes by index, so the two counts have to agree.
    EXPECT_EQ(body->sharedMaterials.size(), static_cast<size_t>(t->Find("CarBody")
                                                                    ->gameObject()
                                                                    ->GetComponent<MeshFilter>()
                                                                    ->sharedMesh->subMeshCount()));
    for (const char* w : {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"}) {
      ASSERT_NE(t->Find(w), nullptr) << id << " " << w;
      // The rim is looked up beneath its own wheel, so one placed elsewhere in the model does not
      // count.
      EXPECT_NE(t->Find(w)->Find("Rim"), nullptr) << id << " " << w;
    }
    ASSERT_NE(t->Find("ExhaustPoint"), nullptr);
    // The point's up axis gives the direction of the smoke, so it has to be vec3::back.
    EXPECT_LT(Distance(t->Find("ExhaustPoint")->up(), vec3::back), 1e-3f)
        << "smoke leaves backwards";
    ASSERT_NE(t->Find("CarBody/DecorPoint"), nullptr) << "the decoration mounts on the body";
    EXPECT_GT(t->Find("Wheel_FL")->localPosition().z, 0) << "front wheels are ahead (+Z)";
    EXPECT_LT(t->Find("Wheel_FL")->localPosition().x, 0) << "left wheels are at -X";
    // Each car is removed before the next is loaded, so the 25 models do not pile up.
    DestroyImmediate(root);
  }
}

TEST_F(RenderAssets, SpriteAtlasesHoldEveryIconTheInterfaceAsksFor) {
  render::Sprites::LoadDefault();
  std::vector<std::string> names;
  for (int i = 0; i < 25; ++i) names.push_back("car_" + std::to_string(i));
  for (int i = 0; i < 34; ++i) names.push_back("cs_" + std::to_string(i));
  for (int i = 0; i < 5; ++i) names.push_back("steering_wheel_" + std::to_string(i));
  for (const char* n : {"button_green", "panel", "lock", "equip", "life", "life_empty", "coin"})
    names.push_back(n);
  for (auto& n : names) {
    const Sprite* s = render::Sprites::Find(n);
    ASSERT_NE(s, nullptr) << n;
    EXPECT_GT(s->size.x, 0) << n;
    EXPECT_TRUE(s->texture) << n;
  }
  // The ids run from 0 to 24, so this is the first name that must be absent.
  EXPECT_EQ(render::Sprites::Find("car_25"), nullptr);
  ASSERT_TRUE(render::Sprites::Atlas("cars"));
  EXPECT_EQ(render::Sprites::Atlas("cars")->spriteCount(), 25);
  // An icon is not an empty square: some of it is opaque, its corners are transparent.
  const Sprite* car = render::Sprites::Find("car_3");
  auto& tex = *car->texture;
  // The sprite's uv is a fraction of the whole texture, so scaling by width and height gives its
  // first pixel; its size is already in pixels.
  int x0 = static_cast<int>(car->uv.x * tex.width()),
      y0 = static_cast<int>(car->uv.y * tex.height());
  // Sampled one pixel in from the corner.
  EXPECT_EQ(tex.GetPixel(x0 + 1, y0 + 1).a, 0.0f);
  int opaque = 0;
  // Only every fourth pixel in each direction is read, so the 200 opaque samples asked for below
  // stand for about 3200 pixels.
  for (int y = 0; y < car->size.y; y += 4)
    for (int x = 0; x < car->size.x; x += 4) opaque += tex.GetPixel(x0 + x, y0 + y).a > 0.9f;
  EXPECT_GT(opaque, 200);
}

TEST_F(RenderAssets, AtlasFilesWithProblemsAreRefusedWithTheirReason) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  auto dir =
      std::filesystem::temp_directory_path() / ("stuntway_atlas_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string png = eng::AssetPath("textures/kerb.png");  // 32 x 64
  // The image is copied next to the JSON files because an atlas names its texture relative to its
  // own folder.
  std::filesystem::copy_file(png, dir / "t.png", std::filesystem::copy_options::overwrite_existing);
  struct Case {
    const char* json;
    // A fragment that the error text must contain. The third case, for instance, asks for 40
    // pixels of width from an image 32 wide.
    const char* reason;
  } cases[] = {
      {R"({"sprites": []})", "\"texture\""},
      {R"({"texture": "nope.png", "sprites": []})", "cannot open image"},
      {R"({"texture": "t.png", "sprites": [{"name": "a", "x": 0, "y": 0, "w": 40, "h": 8}]})",
       "outside the 32x64"},
      {R"({"texture": "t.png", "sprites": [{"x": 0}]})", "\"name\""},
      {R"({"texture": "t.png", "sprites": [)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // The temporary stream is closed at the end of this statement, so the JSON is fully on disk
    // before Load reads it.
    std::ofstream(dir / "a.json") << c.json;
    std::string err;
    EXPECT_EQ(SpriteAtlas::Load((dir / "a.json").string(), &err), nullptr) << c.json;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
  std::ofstream(dir / "a.json")
      << R"({"texture": "t.png", "sprites": [{"name": "k", "x": 0, "y": 32, "w": 32, "h": 32, "border": [4, 4, 4, 4]}]})";
  auto atlas = SpriteAtlas::Load((dir / "a.json").string());
  ASSERT_TRUE(atlas);
  const Sprite* k = atlas->GetSprite("k");
  ASSERT_NE(k, nullptr);
  // The uv holds two corners, not a corner and a size: the sprite starts at y = 32 of 64, which is
  // 0.5, and ends at the image's far corner (1, 1).
  EXPECT_EQ(k->uv, Vector4(0, 0.5f, 1, 1));
  EXPECT_EQ(k->border, Vector4(4));
  std::filesystem::remove_all(dir);
}

TEST_F(RenderAssets, FontMeasuresAndDecodesText) {
  Font* f = Font::Default();
  ASSERT_NE(f, nullptr);
  float w = f->MeasureWidth("LEVEL 12", 32);
  EXPECT_GT(w, 60);
  // Width grows in proportion to the font size, with no rounding to whole pixels.
  EXPECT_NEAR(f->MeasureWidth("LEVEL 12", 64), 2 * w, 0.01f);
  EXPECT_NEAR(f->MeasureWidth("AB\nLEVEL 12", 32), w, 0.01f) << "the widest line";
  EXPECT_GT(f->MeasureWidth("ÉÀ", 32), 0);
  struct Case {
    const char* text;
    // The rows cover sequences of one to four bytes, then broken input: a lead byte with nothing
    // after it and a stray continuation byte each become U+FFFD, and decoding carries on with the
    // 'z'.
    std::vector<std::uint32_t> cps;
  } cases[] = {{"A", {'A'}},
               {"\xC3\xA9", {0xE9}},
               {"\xE2\x82\xAC", {0x20AC}},
               {"\xF0\x9F\x9A\x97", {0x1F697}},
               {"\xC3", {0xFFFD}},
               {"\x80z", {0xFFFD, 'z'}}};
  for (const Case& c : cases) EXPECT_EQ(Font::DecodeUtf8(c.text), c.cps) << c.text;
}

TEST_F(RenderAssets, AssetDirFollowsTheEnvironment) {
  // Kept from before the override, to compare with once the variable is gone.
  std::string build = eng::AssetDir();
  EXPECT_TRUE(std::filesystem::exists(build + "/cars/car_0.glb")) << build;
  setenv("STUNTWAY_ASSET_DIR", "/somewhere/else", 1);
  // The variable is read anew on each call: a directory remembered from the calls above would fail
  // here.
  EXPECT_EQ(eng::AssetPath("cars/car_1.glb"), "/somewhere/else/cars/car_1.glb");
  // The environment belongs to the whole process, so the override is removed before later tests
  // look for assets.
  unsetenv("STUNTWAY_ASSET_DIR");
  EXPECT_EQ(eng::AssetDir(), build);
}

}  // namespace
}  // namespace eng
