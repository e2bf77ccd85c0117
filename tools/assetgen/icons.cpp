/*
 * Turns a model into a picture with transparency by drawing it offscreen twice, over black and
 * over white, and comparing the two frames. Init has to succeed first, since it makes the context,
 * the render target and the camera that Shoot uses. The camera and light then stay in the scene,
 * and each shot fits the camera to the model's bounds again. The frame draws the scene rather than
 * one given model, so other models should be gone before a shot.
 */
#include "tools/assetgen/icons.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace assetgen {

using namespace eng;

bool IconCamera::Init(int size, std::string& error) {
  _ctx = render::OffscreenContext::Create(error);
  if (!_ctx) return false;
  if (!render::RenderSystem::Instance().SetOffscreenTarget(size, size, error)) return false;
  render::RenderSystem::Instance().drawInterface = false;
  _size = size;
  RenderSettings& rs = RenderSettings::Current();
  // Fog would tint a model by its distance, which varies with its size.
  rs.fog = false;
  rs.ambientSkyColor = Color(0.62f, 0.64f, 0.70f, 1);
  rs.ambientGroundColor = Color(0.40f, 0.38f, 0.36f, 1);
  _camera = GameObject::Create("Icon Camera");
  auto* cam = _camera->AddComponent<Camera>();
  cam->fieldOfView = 25;
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->nearClipPlane = 0.05f;
  GameObject* sun = GameObject::Create("Icon Light");
  sun->transform()->SetRotation(Euler(45, 30, 0));
  sun->AddComponent<Light>()->intensity = 0.9f;
  return true;
}

Picture IconCamera::Shoot(GameObject* model, Vector3 viewDir, const std::string& name) {
  Bounds b;
  bool any = false;
  for (Renderer* r : model->GetComponentsInChildren<Renderer>()) {
    Bounds rb = r->bounds();
    // The first box replaces b outright, so a default box cannot stretch the bounds.
    if (!any)
      b = rb;
    else
      b.Encapsulate(rb);
    any = true;
  }
  auto* cam = _camera->GetComponent<Camera>();
  // The floor keeps the distance above zero for a model with no extent.
  float radius = std::max(glm::length(b.extents), 0.05f);
  float dist = radius / std::sin(glm::radians(cam->fieldOfView * 0.5f)) * 1.02f;
  Vector3 dir = Normalized(viewDir);
  _camera->transform()->SetPosition(b.center + dir * dist);
  _camera->transform()->LookAt(b.center);
  // Both planes lie 1.5 radii from the centre, which leaves room around the model; the floor keeps
  // the near plane positive.
  cam->nearClipPlane = std::max(0.01f, dist - radius * 1.5f);
  cam->farClipPlane = dist + radius * 1.5f;
  // Narrow the view until the box's corners just fit, so every icon fills its square.
  cam->fieldOfView = 25;
  Matrix4x4 vp = cam->ProjectionMatrix(1.0f) * cam->worldToCameraMatrix();
  float extent = 0;
  for (int i = 0; i < 8; ++i) {
    // The low three bits of i choose the signs of x, y and z, giving the eight corners.
    Vector3 corner = b.center + b.extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    Vector4 clip = vp * Vector4(corner, 1);
    extent = std::max({extent, std::abs(clip.x / clip.w), std::abs(clip.y / clip.w)});
  }
  // Picture size scales with the tangent of the half angle, so that is what gets scaled. If the
  // corners reach 0.5 of the half picture, 0.53 * tan(12.5) gives a half angle of about 6.7
  // degrees; the 1.06 is a margin.
  float half = std::atan(std::tan(glm::radians(12.5f)) * Clamp(extent * 1.06f, 0.05f, 1.5f));
  cam->fieldOfView = glm::degrees(half * 2);

  // Rendered on black and on white: the difference gives the coverage of each pixel.
  std::vector<std::uint8_t> onBlack, onWhite;
  int w = 0, h = 0;
  auto& rs = render::RenderSystem::Instance();
  cam->backgroundColor = Color(0, 0, 0, 1);
  rs.RenderFrame();
  rs.ReadPixels(onBlack, w, h);
  cam->backgroundColor = Color(1, 1, 1, 1);
  rs.RenderFrame();
  rs.ReadPixels(onWhite, w, h);
  Picture p;
  p.name = name;
  p.width = w;
  p.height = h;
  p.rgba.resize(onBlack.size());
  for (size_t i = 0; i < onBlack.size(); i += 4) {
    float diff = 0;
    // A pixel with coverage a differs by 1 - a between the backgrounds. For example, 100 on black
    // and 228 on white give a of about 0.5.
    for (int k = 0; k < 3; ++k) diff += (onWhite[i + k] - onBlack[i + k]) / 255.0f;
    float a = Clamp01(1.0f - diff / 3.0f);
    // The black frame holds colour times coverage, so dividing restores the colour: 100 / 0.5 =
    // 200. Nearly empty pixels are set to 0, as dividing by so small a value would only amplify
    // rounding.
    for (int k = 0; k < 3; ++k)
      p.rgba[i + k] =
          a > 0.004f ? static_cast<std::uint8_t>(std::min(255.0f, onBlack[i + k] / a + 0.5f)) : 0;
    p.rgba[i + 3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
  }
  return p;
}

}  // namespace assetgen
