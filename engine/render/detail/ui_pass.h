// The interface pass: draws eng::ui::CurrentDrawList() over the frame.
#pragma once

#include <vector>

#include "engine/render/detail/gl.h"
#include "engine/render/render_system.h"

namespace eng::render::detail {

class UiPass {
 public:
  ~UiPass();
  /// Compiles the program; false with the reason in `error`.
  bool Init(std::string& error);
  void Release();
  /// Draws the list onto a framebuffer of width x height pixels.
  void Draw(int width, int height, FrameStats& stats);

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
  };
  void Flush(FrameStats& stats);
  void Quad(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, Vector4 uv, Vector4 color);
  GLuint _program = 0, _vao = 0, _vbo = 0;
  GLint _uScreen = -1, _uMode = -1, _uTex = -1;
  std::vector<Vertex> _verts;
  GLuint _texture = 0;
  int _mode = 0;
  int _width = 0, _height = 0;
};

}  // namespace eng::render::detail
