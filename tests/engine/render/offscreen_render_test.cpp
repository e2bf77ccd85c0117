// Renders small scenes offscreen (EGL surfaceless) and checks pixels, so a broken camera,
// sky, lighting or shadow pass fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/image_io.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {

using render::RenderSystem;

struct Rgb {
  int r, g, b;
};

class OffscreenRender : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;

  void SetUp() override {
    Engine::Reset();
    std::string err;
    ctx = render::OffscreenContext::Create(err);
    ASSERT_TRUE(ctx) << err;
    ASSERT_TRUE(RenderSystem::Instance().SetOffscreenTarget(kW, kH, err)) << err;
  }
  void TearDown() override {
    Engine::Reset();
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
    EXPECT_TRUE(RenderSystem::Instance().ReadPixels(px, w, h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    if (const char* dir = std::getenv("STUNTWAY_TEST_SHOTS")) {
      std::string err;
      render::WritePng(std::string(dir) + "/" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                       w, h, px, err);
    }
    return px;
  }
  static Rgb At(const std::vector<std::uint8_t>& px, int x, int y) {
    const std::uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
    return {p[0], p[1], p[2]};
  }

  std::unique_ptr<render::OffscreenContext> ctx;
};

TEST_F(OffscreenRender, CarCoversTheCentreSkyAtTheTopGroundBelow) {
  BuildScene(LightShadows::Soft);
  auto px = Frame();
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

TEST_F(OffscreenRender, SoftShadowDarkensTheGroundBesideTheCarAndNoneLeavesItLit) {
  BuildScene(LightShadows::None);
  auto lit = Frame();
  for (Light* l : FindObjectsOfType<Light>()) l->shadows = LightShadows::Soft;
  auto shaded = Frame();
  // Darkest ground pixel difference over the lower half of the picture.
  int darker = 0;
  for (int y = kH / 2; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      Rgb a = At(lit, x, y), b = At(shaded, x, y);
      if (a.g > a.r && a.g - b.g > 25) ++darker;
    }
  EXPECT_GT(darker, 50) << "ground pixels in the shadow of the car";
}

TEST_F(OffscreenRender, CameraFieldOfViewAndCullingMask) {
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
  EXPECT_GT(red, kW * kH / 4);
  car->layer = 8;
  cam->cullingMask = ~(1u << 8);
  auto hidden = Frame();
  Rgb c = At(hidden, kW / 2, kH / 2 + 10);
  EXPECT_FALSE(c.r > 100 && c.g < 60) << "a layer left out of the mask is not drawn";
}

TEST_F(OffscreenRender, StaticGeometryIsMergedIntoFewDraws) {
  BuildScene(LightShadows::None);
  auto mat = std::make_shared<Material>("Post");
  for (int i = 0; i < 200; ++i) {
    auto post = GameObject::Create("Post");
    post->transform()->SetPosition(Vector3((i % 20) - 10.0f, 0, 5.0f + i / 20));
    render::MeshBuilder b;
    b.Box(Vector3(0, 0.5f, 0), Vector3(0.2f, 1, 0.2f));
    post->AddComponent<MeshFilter>(b.Build("post"));
    post->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  }
  Frame();
  int separate = RenderSystem::Instance().stats().drawCalls;
  render::MarkStatic(GameObject::Find("Ground")->transform()->root()->gameObject());
  for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>())
    if (r->gameObject()->name == "Post") r->isStatic = true;
  auto before = Frame();
  int batched = RenderSystem::Instance().stats().drawCalls;
  EXPECT_LT(batched, separate - 150);
  EXPECT_GE(RenderSystem::Instance().stats().staticBatches, 1);
  // Moving a static object still shows it where it is now.
  GameObject* car = GameObject::Find("Car");
  render::MarkStatic(car);
  Frame();
  car->transform()->SetPosition(Vector3(100, 0, 0));
  auto moved = Frame();
  Rgb c = At(moved, kW / 2, kH / 2 + 10);
  EXPECT_FALSE(c.r > 100 && c.g < 60) << "the moved static car is no longer at the centre";
}

}  // namespace
}  // namespace eng
