// RenderSystem: draws the scene's cameras, then the interface draw list, into a window or an
// offscreen framebuffer. It plugs into the frame loop as an eng::System; with no graphics
// target it does nothing, so headless runs without a screenshot pay nothing for it.
//
// Per camera (in order of depth): the sun's shadow map (when its shadows are on), the sky,
// opaque geometry (static batches, then other renderers, frustum-culled), transparent
// geometry back to front, particles; after all cameras, the interface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_quality.h"

namespace eng::render {

struct FrameStats {
  int drawCalls = 0;  // every glDraw* of the frame, shadows and interface included
  int triangles = 0;
  int staticBatches = 0;  // merged static draws in use
  int visibleRenderers = 0;
  int culledRenderers = 0;
  int particles = 0;
  int shadowDrawCalls = 0;
  int shadowTriangles = 0;
  int uiDrawCalls = 0;
  int sceneWidth = 0;  // pixels the cameras drew into (the output's size at 100% scale)
  int sceneHeight = 0;
};

class RenderSystem final : public System {
 public:
  static RenderSystem& Instance();
  ~RenderSystem() override;

  /// Adds the system to the engine's frame loop (once).
  void Install();
  /// Takes it out of the frame loop.
  void Uninstall();

  /// Draws into the current context's window framebuffer of this size in pixels.
  void SetWindowTarget(int width, int height);
  /// Draws into an offscreen framebuffer of this size (multisampled as the quality says), made
  /// at the first frame. Needs a current context.
  bool SetOffscreenTarget(int width, int height, std::string& error);
  /// Drops every GL object; call before the context is destroyed.
  void ReleaseGraphics();
  bool hasTarget() const;
  int width() const;
  int height() const;

  /// Draws the scene and the interface now (what Render() does each frame).
  void RenderFrame();
  /// The last drawn frame as RGBA bytes, top row first. False when there is no target.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  const FrameStats& stats() const;

  /// Shadow map, shadow filter and multisampling of the frames from the next one on.
  void SetQuality(RenderQuality quality);
  RenderQuality quality() const;
  /// The scene's size in percent of each side of the output (50..100, clamped); the interface
  /// is always drawn at the output's full size.
  void SetRenderScale(int percent);
  int renderScale() const;

  bool drawInterface = true;

  void Render() override;
  void OnReset() override;
  void OnSceneLoaded() override;

  struct Impl;

 private:
  RenderSystem();
  std::unique_ptr<Impl> _impl;
};

/// Draws the current frame again and writes it as PNG; false with one line in `error`.
bool SaveScreenshot(const std::string& path, std::string& error);

}  // namespace eng::render
