/*
 * Turns the camera's pose and lens settings into matrices and maps points between the world and
 * screen pixels with them. Both directions rebuild the same view and projection on each call, so a
 * moved camera needs no update step.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"

namespace eng {

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  Transform* t = transform();
  // The object's scale is left out, so it cannot stretch the view.
  return Inverse(TRS(t->position(), t->rotation(), Vector3(1)));
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n + 1e-3f);
  return glm::perspectiveLH_NO(glm::radians(Clamp(fieldOfView, 1.0f, 179.0f)),
                               std::max(aspect, 1e-4f), n, f);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
  Vector4 v = worldToCameraMatrix() * Vector4(world, 1.0f);
  Vector4 clip = ProjectionMatrix(screenSize.x / std::max(screenSize.y, 1.0f)) * v;
  // Avoids a division by zero for a point level with the camera.
  float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
  Vector2 ndc(clip.x / w, clip.y / w);
  // Flips y: ndc.y = 1 becomes 0, the top, and -1 becomes the full height.
  return Vector3((ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, v.z);
}

void Camera::ScreenPointToRay(Vector2 pixel, Vector2 screenSize, Vector3& origin,
                              Vector3& direction) const {
  Vector2 ndc(pixel.x / std::max(screenSize.x, 1.0f) * 2.0f - 1.0f,
              1.0f - pixel.y / std::max(screenSize.y, 1.0f) * 2.0f);
  Matrix4x4 inv = Inverse(ProjectionMatrix(screenSize.x / std::max(screenSize.y, 1.0f)) *
                          worldToCameraMatrix());
  // Unprojects the pixel on the near and far planes, so the ray starts on the near plane, not at
  // the camera.
  Vector4 a = inv * Vector4(ndc, -1.0f, 1.0f);
  Vector4 b = inv * Vector4(ndc, 1.0f, 1.0f);
  origin = Vector3(a) / a.w;
  direction = Normalized(Vector3(b) / b.w - origin);
}

}  // namespace eng
