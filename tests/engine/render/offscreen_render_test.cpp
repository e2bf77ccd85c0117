// Renders small scenes offscreen (EGL surfaceless) and checks pixels, so a broken camera,
// sky, lighting or shadow pass fails here.
//
// clang-format off
// Index of this file:
// [SECTION] fixture
// [SECTION] scenes
// [SECTION] interface pass
// [SECTION] quality and render scale
// [SECTION] reset and screenshots
// clang-format on
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/render/camera.h"
#include "engine/render/gltf.h"
#include "engine/render/image_io.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/particle_effects.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/ui_draw_list.h"
#include "tests/support/fresh_test.h"

// [SECTION] fixture

namespace eng {
namespace {

using render::RenderSystem;

// Draws small scenes into a 320x180 offscreen target and judges them by reading pixels back. The
// fixture creates the context and the target, BuildScene fills the world, Frame renders and
// returns RGBA bytes, and At picks one pixel as an Rgb. Many tests render twice with one thing
// changed and count the pixels that differ, which tolerates small shading differences between
// drivers. The render system, its quality and the interface draw list are shared by the whole
// process, so TearDown has to put them back.
struct Rgb {
  int r, g, b;
};

class RenderOffscreen : public ::test::FreshTest {
 protected:
  // Sample positions in the tests are worked out for this size. The 1920x1080 interface canvas is
  // exactly 6 times as large each way, so canvas positions that are multiples of 6 land on whole
  // pixels.
  static constexpr int kW = 320, kH = 180;

  void SetUp() override {
    FreshTest::SetUp();
    std::string err;
    // The context must exist before the target is made in it. A failed ASSERT here skips the test
    // body, but TearDown still runs.
    ctx = render::OffscreenContext::Create(err);
    ASSERT_TRUE(ctx) << err;
    ASSERT_TRUE(RenderSystem::Instance().SetOffscreenTarget(kW, kH, err)) << err;
  }
  // Quality `q` at its own render scale, on an empty scene.
  static RenderSystem& UseQuality(render::RenderQuality q) {
    auto& rs = RenderSystem::Instance();
    rs.SetQuality(q);
    // SetQuality is followed by an explicit scale, so the result doesn't depend on the scale that
    // an earlier test or loop pass left behind. The reset then removes the earlier scene, without
    // which a second BuildScene would add another car and another sun.
    rs.SetRenderScale(render::ProfileOf(q).renderScale);
    Engine::Reset();
    return rs;
  }
  void TearDown() override {
    // Commands left in the shared list would be drawn over the pictures of the next test.
    ui::CurrentDrawList().commands.clear();
    RenderSystem::Instance().SetQuality(render::RenderQuality::High);
    RenderSystem::Instance().SetRenderScale(render::kMaxRenderScale);
    FreshTest::TearDown();
    // The context goes last, so it is still alive while the base class tears down the scene.
    ctx.reset();
  }

  // A ground plane, a red box "car" at the origin, the sun with soft shadows and a camera
  // behind and above the car looking at it.
  GameObject* BuildScene(LightShadows shadows) {
    auto ground = GameObject::Create("Ground");
    render::MeshBuilder g;
    g.Plane(Vector3(0), Vector2(200, 200), 4);
    ground->AddComponent<MeshFilter>(g.Build("ground"));
    auto grass = std::make_shared<Material>("Grass");
    grass->SetColor(Color(0.3f, 0.6f, 0.25f, 1));
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(grass);

    auto car = GameObject::Create("Car");
    render::MeshBuilder b;
    // The centre is at half the height of 1.2, so the box stands on the ground at y = 0. Its
    // origin is also at ground level, which lets tests move the car by x and z alone.
    b.Box(Vector3(0, 0.6f, 0), Vector3(2, 1.2f, 4));
    car->AddComponent<MeshFilter>(b.Build("car"));
    auto paint = std::make_shared<Material>("Paint");
    paint->SetColor(Color(0.9f, 0.1f, 0.1f, 1));
    car->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);

    auto sun = GameObject::Create("Directional Light");
    sun->transform()->SetRotation(
        Euler(35, 60, 0));  // low, from the camera's left: shadow to the right
    auto* light = sun->AddComponent<Light>();
    light->shadows = shadows;
    light->shadowStrength = 0.8f;

    auto cam = GameObject::Create("Main Camera");
    // Camera::main() is used by a test below to get at this camera.
    cam->tag = "MainCamera";
    cam->transform()->SetPosition(Vector3(0, 4, -9));
    cam->transform()->LookAt(Vector3(0, 0.6f, 0));
    cam->AddComponent<Camera>()->fieldOfView = 60;
    return car;
  }

  std::vector<std::uint8_t> Frame() {
    RenderSystem::Instance().RenderFrame();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    // EXPECT is used and not ASSERT because ASSERT returns without a value, which a function that
    // returns pixels can't do.
    EXPECT_TRUE(RenderSystem::Instance().ReadPixels(px, w, h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    // With the variable set, the picture is kept for looking at. The file is named after the test
    // alone, so a test that renders several frames leaves the last one.
    if (const char* dir = std::getenv("STUNTWAY_TEST_SHOTS")) {
      std::string err;
      render::WritePng(std::string(dir) + "/" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                       w, h, px, err);
    }
    return px;
  }
  static Rgb At(const std::vector<std::uint8_t>& px, int x, int y) {
    // Rows are packed without padding, four bytes to a pixel, with row 0 at the top. Pixel (20,
    // 175) starts at byte (175 * 320 + 20) * 4 = 224080. There is no range check, so x must stay
    // below kW and y below kH.
    const std::uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
    return {p[0], p[1], p[2]};
  }

  // Owned by the fixture and released by hand at the end of TearDown, since the order matters
  // there.
  std::unique_ptr<render::OffscreenContext> ctx;
};

// [SECTION] scenes

TEST_F(RenderOffscreen, CarCoversTheCentreSkyAtTheTopGroundBelow) {
  BuildScene(LightShadows::Soft);
  auto px = Frame();
  // Ten rows below the middle lies on the car's body, as the camera looks at its centre from
  // above.
  Rgb centre = At(px, kW / 2, kH / 2 + 10);
  EXPECT_GT(centre.r, 120) << "the red car should cover the centre";
  EXPECT_LT(centre.g, 80);
  Rgb top = At(px, kW / 2, 3);
  EXPECT_GT(top.b, top.r) << "the sky is blue at the top";
  EXPECT_GT(top.b, 150);
  Rgb ground = At(px, 20, kH - 5);
  EXPECT_GT(ground.g, ground.r) << "grass at the bottom";
  EXPECT_GT(ground.g, ground.b);
  EXPECT_GT(RenderSystem::Instance().stats().drawCalls, 2);
}

TEST_F(RenderOffscreen, SoftShadowDarkensTheGroundBesideTheCarAndNoneLeavesItLit) {
  BuildScene(LightShadows::None);
  auto lit = Frame();
  // Only the shadow mode changes between the two frames. Camera and geometry stay put, so the same
  // pixel shows the same point in both.
  for (Light* l : FindObjectsOfType<Light>()) l->shadows = LightShadows::Soft;
  auto shaded = Frame();
  // Darkest ground pixel difference over the lower half of the picture.
  int darker = 0;
  for (int y = kH / 2; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      Rgb a = At(lit, x, y), b = At(shaded, x, y);
      // The test on frame a picks grass, where green exceeds red, and so leaves out the red car. A
      // drop of more than 25 in green is then counted as shadow. Stepping by 2 both ways looks at
      // 45 * 160 = 7200 pixels.
      if (a.g > a.r && a.g - b.g > 25) ++darker;
    }
  EXPECT_GT(darker, 50) << "ground pixels in the shadow of the car";
}

// The shadow map keeps the static casters between frames and redraws only around the moving
// ones: a car that moved leaves no shadow behind and casts where it is, on ground and under a
// static post's shadow alike, exactly as a map drawn from nothing.
TEST_F(RenderOffscreen, MovingCasterOverKeptStaticShadowsMatchesAFreshMap) {
  // Both scenes come from the same lambda, so they differ only in what was drawn before, not in
  // their content.
  auto build = [&](Vector3 carAt) {
    GameObject* car = BuildScene(LightShadows::Soft);
    auto post = GameObject::Create("Post");
    post->transform()->SetPosition(Vector3(-3, 0, 2));
    render::MeshBuilder b;
    b.Box(Vector3(0, 1.5f, 0), Vector3(0.6f, 3, 0.6f));
    post->AddComponent<MeshFilter>(b.Build("post"));
    post->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Post"));
    render::MarkStatic(post);
    render::MarkStatic(GameObject::Find("Ground"));
    car->transform()->SetPosition(carAt);
    return car;
  };
  GameObject* car = build(Vector3(0));
  // The result of this frame is not needed. It lets the static casters be stored and the car's
  // first shadow be drawn, which the later frames must then clear away.
  Frame();
  car->transform()->SetPosition(Vector3(2.5f, 0, 1));
  Frame();
  // The last stop puts the car's side at x = -2.5, only 0.2 from the post's face at -2.7, so that
  // the moving and the kept shadows meet.
  car->transform()->SetPosition(Vector3(-1.5f, 0, 2));
  auto kept = Frame();
  // Reset before building again, so that the second scene has no earlier frames behind it and the
  // first car and post are gone.
  Engine::Reset();
  build(Vector3(-1.5f, 0, 2));
  auto fresh = Frame();
  int differ = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Rgb a = At(kept, x, y), b = At(fresh, x, y);
      // The three channel differences are added up, and a sum of up to 6 passes as rounding.
      // Beyond that not a single pixel may differ.
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6) ++differ;
    }
  EXPECT_EQ(differ, 0);
}

TEST_F(RenderOffscreen, CameraFieldOfViewAndCullingMask) {
  GameObject* car = BuildScene(LightShadows::None);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  cam->fieldOfView = 20;  // zoomed in: the car fills much more of the frame
  auto zoomed = Frame();
  int red = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Rgb c = At(zoomed, x, y);
      if (c.r > 100 && c.g < 60) ++red;
    }
  // A quarter of the frame is 14400 of its 57600 pixels.
  EXPECT_GT(red, kW * kH / 4);
  car->SetLayer(8);
  // This clears bit 8 alone, so the other layers, the ground's among them, are still drawn. The
  // pixel checked below is one the car would otherwise cover.
  cam->cullingMask = ~(1u << 8);
  auto hidden = Frame();
  Rgb c = At(hidden, kW / 2, kH / 2 + 10);
  EXPECT_FALSE(c.r > 100 && c.g < 60) << "a layer left out of the mask is not drawn";
}

TEST_F(RenderOffscreen, StaticGeometryIsMergedIntoFewDraws) {
  BuildScene(LightShadows::None);
  auto mat = std::make_shared<Material>("Post");
  for (int i = 0; i < 200; ++i) {
    auto post = GameObject::Create("Post");
    // The posts form a grid of 20 columns and 10 rows, with the integer division choosing the row.
    // Post 45 stands at x = 5 - 10 = -5 and z = 5 + 2 = 7.
    post->transform()->SetPosition(Vector3((i % 20) - 10.0f, 0, 5.0f + i / 20));
    render::MeshBuilder b;
    b.Box(Vector3(0, 0.5f, 0), Vector3(0.2f, 1, 0.2f));
    post->AddComponent<MeshFilter>(b.Build("post"));
    // Each post has its own mesh but they all share one material, which is what allows them to be
    // merged into one draw.
    post->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  }
  Frame();
  // The count is copied out here because the next frame replaces it.
  int separate = RenderSystem::Instance().stats().drawCalls;
  render::MarkStatic(GameObject::Find("Ground")->transform()->root()->gameObject());
  // The posts share one name, so they are picked out by walking over the renderers and not with
  // Find.
  for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>())
    if (r->gameObject()->name == "Post") r->isStatic = true;
  auto before = Frame();
  int batched = RenderSystem::Instance().stats().drawCalls;
  // Merging 200 posts must save more than 150 draws, which leaves room for several batches.
  EXPECT_LT(batched, separate - 150);
  EXPECT_GE(RenderSystem::Instance().stats().staticBatches, 1);
  // Moving a static object still shows it where it is now.
  GameObject* car = GameObject::Find("Car");
  render::MarkStatic(car);
  // The car has to be drawn once as a static object before it moves. Without this frame the move
  // would come first, and a stale batch could not show up.
  Frame();
  car->transform()->SetPosition(Vector3(100, 0, 0));
  auto moved = Frame();
  Rgb c = At(moved, kW / 2, kH / 2 + 10);
  EXPECT_FALSE(c.r > 100 && c.g < 60) << "the moved static car is no longer at the centre";
}

// The generated car on generated road pieces under the sky, the sun's soft shadows at the
// strength the game's shadow key uses, exhaust smoke: what a level looks like.
TEST_F(RenderOffscreen, GeneratedCarOnItsRoadUnderTheSky) {
  std::string err;
  auto load = [&](const std::string& file, Vector3 at) {
    GameObject* go = GameObject::Create(file);
    go->transform()->SetPosition(at);
    // A failed load is recorded and the object is returned all the same, so the other pieces still
    // load and report their own errors.
    EXPECT_TRUE(render::LoadGltf(eng::AssetPath(file), *go, err)) << err;
    return go;
  };
  GameObject* level = GameObject::Create("Level");
  load("road/ground.glb", Vector3(0, -0.6f, 0))->transform()->SetParent(level->transform());
  // This makes 14 stretches of road from z = -20 to 110. With two kerbs to each, a lamp post at
  // every second one and the ground, 50 models are loaded.
  for (int i = -2; i < 12; ++i) {
    load("road/road.glb", Vector3(0, 0, i * 10.0f))->transform()->SetParent(level->transform());
    load("road/kerb.glb", Vector3(4, 0, i * 10.0f))->transform()->SetParent(level->transform());
    GameObject* k = load("road/kerb.glb", Vector3(-4, 0, i * 10.0f));
    k->transform()->SetRotation(Euler(0, 180, 0));
    // The half turn about Y makes a piece that ran forwards from its origin run backwards, so it
    // is moved on by its length of 10 to line up with the road again.
    k->transform()->SetPosition(Vector3(-4, 0, i * 10.0f + 10));
    k->transform()->SetParent(level->transform());
    if (i % 2 == 0)
      load("road/lamp_post.glb", Vector3(5.2f, 0, i * 10.0f))
          ->transform()
          ->SetParent(level->transform());
  }
  // Marked once the pieces have been parented, so that the mark on the level can take in all of
  // them. The car is loaded afterwards and stays a moving object.
  render::MarkStatic(level);
  GameObject* car = load("cars/car_1.glb", Vector3(0, 0, 8));
  // This relies on the car model having a node named ExhaustPoint, as the result of Find is used
  // straight away.
  GameObject* exhaust = car->transform()->Find("ExhaustPoint")->gameObject();
  render::effects::ExhaustSmoke(*exhaust);

  auto sun = GameObject::Create("Directional Light");
  sun->transform()->SetRotation(Euler(40, 60, 0));
  auto* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  light->shadowStrength = 0.5f;
  auto cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition(Vector3(0, 3.2f, 0));
  cam->transform()->LookAt(Vector3(0, 1.0f, 8));
  cam->AddComponent<Camera>()->fieldOfView = 60;
  // Thirty frames give the smoke time to build up before the picture is taken.
  Engine::RunFrames(30);

  auto px = Frame();
  int red = 0;  // paint around the screen centre
  for (int y = kH / 2 - 15; y < kH / 2 + 15; ++y)
    for (int x = kW / 2 - 15; x < kW / 2 + 15; ++x) {
      Rgb c = At(px, x, y);
      // Each comparison adds 0 or 1. Red must be over twice the other channels, which keeps grey
      // road and pale smoke out of the count. The window holds 30 * 30 = 900 pixels.
      red += c.r > 2 * c.g && c.r > 2 * c.b && c.r > 90;
    }
  EXPECT_GT(red, 200) << "the red car covers the screen centre";
  Rgb top = At(px, kW / 4, 4);
  EXPECT_GT(top.b, top.r + 40) << "sky at the top";
  EXPECT_LT(RenderSystem::Instance().stats().drawCalls, 100) << "the road is batched";
}

// [SECTION] interface pass

TEST_F(RenderOffscreen, InterfacePassDrawsRectsSpritesAndText) {
  BuildScene(LightShadows::None);
  auto& list = ui::CurrentDrawList();
  // Positions below are in canvas units, with 6 of them to an output pixel.
  list.screenSize = Vector2(1920, 1080);
  ui::UiDrawCommand rect;
  rect.position = Vector2(0, 0);
  rect.size = Vector2(480, 270);  // the top-left quarter of the screen
  rect.color = Color(0, 0, 1, 1);
  list.commands.push_back(rect);
  ui::UiDrawCommand coin;
  coin.sprite = "coin";
  coin.position = Vector2(1440, 0);
  coin.size = Vector2(480, 480);
  list.commands.push_back(coin);
  // Copied from rect for its kind and defaults, then given its own place: the bottom quarter of
  // the screen, pixel rows 135 to 179.
  ui::UiDrawCommand half = rect;
  half.position = Vector2(0, 810);
  half.size = Vector2(1920, 270);
  half.color = Color(1, 1, 0, 1);
  half.fill = 0.5f;  // a progress bar half full
  list.commands.push_back(half);
  ui::UiDrawCommand text;
  text.kind = ui::UiDrawCommand::Kind::Text;
  text.text = "WWWWWW";
  text.fontSize = 200;
  text.position = Vector2(600, 300);
  text.size = Vector2(800, 300);
  text.align = 1;
  text.color = Color(1, 1, 1, 1);
  list.commands.push_back(text);
  auto px = Frame();
  Rgb blue = At(px, 20, 20);
  EXPECT_TRUE(blue.b > 240 && blue.r < 10 && blue.g < 10);
  // The coin covers pixels 240 to 319 across and 0 to 79 down, so (280, 45) is near its middle.
  Rgb gold = At(px, kW - kW / 8, kH / 4);
  EXPECT_GT(gold.r, 200) << "the coin sprite";
  EXPECT_GT(gold.g, 120);
  EXPECT_LT(gold.b, 90);
  // At half fill the bar ends at column 160. The samples at columns 80 and 240 lie well inside
  // either half.
  Rgb filled = At(px, kW / 4, kH - 5), empty = At(px, kW * 3 / 4, kH - 5);
  EXPECT_TRUE(filled.r > 240 && filled.g > 240 && filled.b < 10);
  EXPECT_FALSE(empty.r > 240 && empty.g > 240 && empty.b < 10) << "fill 0.5 leaves the right half";
  int white = 0;
  // The text's box turned into pixels: rows 50 to 99 and columns 100 to 232.
  for (int y = kH * 300 / 1080; y < kH * 600 / 1080; ++y)
    for (int x = kW * 600 / 1920; x < kW * 1400 / 1920; ++x) {
      Rgb c = At(px, x, y);
      white += c.r > 230 && c.g > 230 && c.b > 230;
    }
  EXPECT_GT(white, 500) << "the text's glyphs";
  EXPECT_GE(RenderSystem::Instance().stats().uiDrawCalls, 2);
}

// [SECTION] quality and render scale

TEST_F(RenderOffscreen, HalfScaleDrawsAQuarterOfTheSceneUnderAFullSizeInterface) {
  BuildScene(LightShadows::None);
  // One output pixel wide (1920 / 320 = 6 canvas pixels), over the sky, and large text.
  auto& list = ui::CurrentDrawList();
  list.screenSize = Vector2(1920, 1080);
  ui::UiDrawCommand line;
  // 960 / 6 = 160, so the line fills pixel column 160 exactly, over rows 0 to 19.
  line.position = Vector2(960, 0);
  line.size = Vector2(6, 120);
  line.color = Color(1, 0, 1, 1);
  list.commands.push_back(line);
  ui::UiDrawCommand text;
  text.kind = ui::UiDrawCommand::Kind::Text;
  text.text = "WWWW";
  text.fontSize = 160;
  text.position = Vector2(300, 620);
  text.size = Vector2(900, 300);
  text.color = Color(1, 1, 1, 1);
  list.commands.push_back(text);

  auto full = Frame();
  // A reference, not a copy: the checks after the second frame read the new scene size through it.
  const auto& stats = RenderSystem::Instance().stats();
  EXPECT_EQ(stats.sceneWidth * stats.sceneHeight, kW * kH);
  // The scale is in percent and applies to each side, so 50 gives a scene of 160x90.
  RenderSystem::Instance().SetRenderScale(50);
  auto half = Frame();
  EXPECT_EQ(stats.sceneWidth, kW / 2);
  EXPECT_EQ(stats.sceneHeight, kH / 2);
  EXPECT_EQ(stats.sceneWidth * stats.sceneHeight * 4, kW * kH) << "a quarter of the pixels";

  auto magenta = [](Rgb c) { return c.r > 240 && c.g < 15 && c.b > 240; };
  // If the interface were drawn at half size and stretched, the line would be two pixels wide or
  // blurred, and column 159 or 161 would pick up magenta or column 160 lose it.
  for (int y = 2; y < 18; y += 3) {
    EXPECT_TRUE(magenta(At(half, 160, y))) << y;
    EXPECT_FALSE(magenta(At(half, 159, y))) << "the line stays one pixel wide, row " << y;
    EXPECT_FALSE(magenta(At(half, 161, y))) << y;
  }
  // Every solid glyph pixel of the full-scale frame is as solid at half scale.
  int glyph = 0, same = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW / 2 + 40; ++x) {
      Rgb a = At(full, x, y), b = At(half, x, y);
      // Glyph edges are blended with what lies behind them, and the scene behind does change with
      // the scale. Only pixels that are solid white at full scale are compared.
      if (a.r < 250 || a.g < 250 || a.b < 250) continue;
      ++glyph;
      same += b.r >= 250 && b.g >= 250 && b.b >= 250;
    }
  EXPECT_GT(glyph, 300);
  EXPECT_EQ(same, glyph) << "the text is drawn at the output's size, not stretched";
  // The scene itself is still there: the red car at the centre, sky above.
  Rgb centre = At(half, kW / 2, kH / 2 + 10);
  EXPECT_GT(centre.r, 120);
  EXPECT_LT(centre.g, 80);
}

TEST_F(RenderOffscreen, LowAndHighQualityBothDrawSkyGroundCarAndShadow) {
  for (auto q : {render::RenderQuality::Low, render::RenderQuality::High}) {
    SCOPED_TRACE(render::QualityName(q));
    // Starts each pass from an empty scene at the quality's own scale, so a pass can't see the car
    // or lights of the one before.
    auto& rs = UseQuality(q);
    BuildScene(LightShadows::None);
    auto lit = Frame();
    for (Light* l : FindObjectsOfType<Light>()) l->shadows = LightShadows::Soft;
    auto px = Frame();
    // The division is on integers, in the same order as the percentage rule: a scale of 50 gives
    // 320 * 50 / 100 = 160.
    EXPECT_EQ(rs.stats().sceneWidth, kW * render::ProfileOf(q).renderScale / 100);
    Rgb centre = At(px, kW / 2, kH / 2 + 10);
    EXPECT_GT(centre.r, 120) << "the red car";
    EXPECT_LT(centre.g, 80);
    Rgb top = At(px, kW / 2, 3);
    EXPECT_GT(top.b, 150) << "the sky";
    EXPECT_GT(top.b, top.r);
    Rgb ground = At(px, 20, kH - 5);
    EXPECT_GT(ground.g, ground.r) << "grass";
    int shaded = 0;
    for (int y = kH / 2; y < kH; y += 2)
      for (int x = 0; x < kW; x += 2) {
        Rgb a = At(lit, x, y), b = At(px, x, y);
        // Compares the same quality with and without shadows, so differences in shading between
        // the two qualities don't count.
        shaded += a.g > a.r && a.g - b.g > 25;
      }
    EXPECT_GT(shaded, 50) << "the car's shadow on the ground";
  }
}

// Each material takes the program it needs: with or without a texture, with or without a
// highlight. A wrong pick shows as a texture left out or a glossy car drawn matte or black.
TEST_F(RenderOffscreen, TexturedAndGlossyMaterialsKeepTheirLookAtBothQualities) {
  for (auto q : {render::RenderQuality::Low, render::RenderQuality::High}) {
    SCOPED_TRACE(render::QualityName(q));
    UseQuality(q);
    GameObject* car = BuildScene(LightShadows::Soft);
    // The sun low ahead: the car's roof mirrors it towards the camera.
    GameObject::Find("Directional Light")->transform()->SetRotation(Euler(17.5f, 180, 0));
    auto matte = Frame();
    // A reference to the material the renderer uses, so setting the gloss changes the next frame
    // with no need to assign it again.
    Material& paint = *car->GetComponent<MeshRenderer>()->sharedMaterials[0];
    paint.SetFloat("_Glossiness", 0.6f);
    auto glossy = Frame();
    int brighter = 0, darker = 0;
    for (int y = kH / 3; y < kH; ++y)
      for (int x = kW / 3; x < kW * 2 / 3; ++x) {
        Rgb a = At(matte, x, y), b = At(glossy, x, y);
        // The matte frame decides which pixels belong to the car. The glossy one can't, because a
        // highlight raises green as well and would drop out of the test.
        if (a.r < 120 || a.g > 80) continue;  // not the red car
        brighter += b.r + b.g + b.b > a.r + a.g + a.b + 6;
        // A highlight only adds light, so no car pixel may lose more than the margin of 6 over its
        // three channels.
        darker += b.r + b.g + b.b + 6 < a.r + a.g + a.b;
      }
    EXPECT_GT(brighter, 0) << "the highlight";
    EXPECT_EQ(darker, 0);

    Material& grass = *GameObject::Find("Ground")->GetComponent<MeshRenderer>()->sharedMaterials[0];
    // The texture is multiplied with the grass colour. For blue that is 1.0 * 0.25 and for green
    // 0.2 * 0.6 = 0.12, so blue overtakes green at a pixel where green led before.
    grass.mainTexture = std::make_shared<Texture2D>(4, 4, Color(0.1f, 0.2f, 1.0f, 1));
    auto textured = Frame();
    Rgb before = At(glossy, 20, kH - 5), after = At(textured, 20, kH - 5);
    EXPECT_GT(before.g, before.b) << "grass";
    EXPECT_GT(after.b, after.g) << "the blue texture over the grass colour";
  }
}

// [SECTION] reset and screenshots

TEST_F(RenderOffscreen, ResetRestoresTheLookAndScreenshotsNeedATarget) {
  RenderSettings::Current().fog = false;
  RenderSettings::Current().skyTopColor = Color(1, 0, 0, 1);
  // Called directly on the render system, so the check covers its own reset and not a whole engine
  // reset.
  RenderSystem::Instance().OnReset();
  EXPECT_TRUE(RenderSettings::Current().fog);
  EXPECT_NE(RenderSettings::Current().skyTopColor, Color(1, 0, 0, 1));
  BuildScene(LightShadows::Soft);
  auto dir = std::filesystem::temp_directory_path();
  std::string err;
  std::string path = (dir / ("stuntway_shot_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(render::SaveScreenshot(path, err)) << err;
  render::Image img;
  // Reading the file back proves that it is a complete image, and its size shows that the picture
  // is the target's.
  ASSERT_TRUE(render::ReadImage(path, img, err)) << err;
  EXPECT_EQ(img.width, kW);
  EXPECT_EQ(img.height, kH);
  std::filesystem::remove(path);
  // The directory doesn't exist, so writing must fail, and the message has to name the path that
  // was asked for.
  EXPECT_FALSE(render::SaveScreenshot("/nonexistent-dir/x.png", err));
  EXPECT_NE(err.find("/nonexistent-dir/x.png"), std::string::npos) << err;
}

}  // namespace
}  // namespace eng
