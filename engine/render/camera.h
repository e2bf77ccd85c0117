// Camera: a perspective view of the scene. Cameras draw in order of `depth`.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/render/texture.h"

namespace eng {

class Camera final : public Behaviour {
  ENG_COMPONENT(Camera)
 public:
  Camera() = default;
  Camera(const Camera&) = default;

  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0;  // lower draws first; the last one drawn is on top
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: objects on layer n are drawn
  Vector4 rect{0, 0, 1, 1};  // viewport x, y, width, height as fractions of the screen

  /// The first enabled camera on an active object tagged "MainCamera", else the first enabled
  /// camera; null when there is none.
  static Camera* main();

  Matrix4x4 worldToCameraMatrix() const;
  /// Perspective projection for a width/height ratio (left-handed, GL clip space).
  Matrix4x4 ProjectionMatrix(float aspect) const;
  /// A world point in screen pixels of a screen `screenSize` wide and high: x right and y down
  /// from the top-left (like the interface canvas), z the distance in front of the camera
  /// (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
  /// The world-space ray through a screen pixel (same pixel convention).
  void ScreenPointToRay(Vector2 pixel, Vector2 screenSize, Vector3& origin,
                        Vector3& direction) const;
};

}  // namespace eng
