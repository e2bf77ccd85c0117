/*
 * Draws the current UI draw list as textured triangles on top of the frame. Draw walks the
 * commands in order, scales them from canvas to framebuffer pixels and turns sprites and text into
 * quads, which Quad appends to _verts. Neighbouring quads with the same texture, mode and clip
 * share one draw call; a change in any of them makes Flush send what is queued first. Init has to
 * succeed beforehand, as Draw does nothing without a program.
 */
#include "engine/render/detail/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/detail/shaders.h"
#include "engine/render/font.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/ui_draw_list.h"

namespace eng::render::detail {

namespace {
// Sprite uv (v down from the image top) to GL texture coordinates (images are uploaded with
// their top row at t = 1).
Vector2 Tex(float u, float v) {
  return Vector2(u, 1.0f - v);
}
}  // namespace

UiPass::~UiPass() = default;

bool UiPass::Init(std::string& error) {
  _program = CompileProgram(kUiVS, kUiFS, error);
  if (!_program) return false;
  _uScreen = glGetUniformLocation(_program, "uScreen");
  _uMode = glGetUniformLocation(_program, "uMode");
  _uTex = glGetUniformLocation(_program, "uTex");
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  // The vertex array remembers this layout together with the buffer bound now, so Draw needs only
  // to bind it again.
  SetVertexLayout(sizeof(Vertex), {{2, GL_FLOAT, offsetof(Vertex, x)},
                                   {2, GL_FLOAT, offsetof(Vertex, u)},
                                   {4, GL_UNSIGNED_BYTE, offsetof(Vertex, r)}});
  glBindVertexArray(0);
  return true;
}

void UiPass::Release() {
  if (_program) glDeleteProgram(_program);
  if (_vao) glDeleteVertexArrays(1, &_vao);
  if (_vbo) glDeleteBuffers(1, &_vbo);
  // Zeroed names make a second Release harmless and make Draw return early.
  _program = _vao = _vbo = 0;
}

void UiPass::Quad(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, Vector4 uv, Vector4 color) {
  // p0 top-left, p1 top-right, p2 bottom-right, p3 bottom-left; uv = u0, v0, u1, v1 (v down).
  std::uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
  Vector2 t0 = Tex(uv.x, uv.y), t1 = Tex(uv.z, uv.y), t2 = Tex(uv.z, uv.w), t3 = Tex(uv.x, uv.w);
  Vertex v[4] = {{p0.x, p0.y, t0.x, t0.y, r, g, b, a},
                 {p1.x, p1.y, t1.x, t1.y, r, g, b, a},
                 {p2.x, p2.y, t2.x, t2.y, r, g, b, a},
                 {p3.x, p3.y, t3.x, t3.y, r, g, b, a}};
  // Two triangles sharing the diagonal from p0 to p2; corners are repeated because no index buffer
  // is used.
  for (int i : {0, 1, 2, 0, 2, 3}) _verts.push_back(v[i]);
}

// Draws the queue with the current _texture and _mode, so it must run before either is changed for
// the next quads. It relies on the program and buffer that Draw has bound.
void UiPass::Flush(FrameStats& stats) {
  if (_verts.empty()) return;
  glUniform1i(_uMode, _mode);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_verts.size() * sizeof(Vertex)),
               _verts.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_verts.size()));
  ++stats.drawCalls;
  ++stats.uiDrawCalls;
  _verts.clear();
}

void UiPass::Draw(int width, int height, FrameStats& stats) {
  const ui::UiDrawList& list = ui::CurrentDrawList();
  if (list.commands.empty() || !_program) return;
  Sprites::LoadDefault();
  _width = width;
  _height = height;
  // Canvas pixels of the list to framebuffer pixels.
  Vector2 scale(width / std::max(list.screenSize.x, 1.0f),
                height / std::max(list.screenSize.y, 1.0f));

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage adds up: 0.5 drawn over an opaque 1
  // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(_program);
  glUniform2f(_uScreen, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(_uTex, 0);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  _texture = 0;
  _mode = 0;
  // A negative width means no clip, which matches the scissor test being switched off below.
  Vector4 clip(0, 0, -1, -1);
  glDisable(GL_SCISSOR_TEST);

  auto use = [&](GLuint tex, int mode, Vector4 c) {
    bool clipChanged = c != clip;
    // Quads already queued belong to the old texture, mode and clip, so they go out before the
    // state changes.
    if (tex != _texture || mode != _mode || clipChanged) Flush(stats);
    _texture = tex;
    _mode = mode;
    if (clipChanged) {
      clip = c;
      if (c.z < 0) {
        glDisable(GL_SCISSOR_TEST);
      } else {
        glEnable(GL_SCISSOR_TEST);
        int x = static_cast<int>(std::floor(c.x * scale.x));
        int w = static_cast<int>(std::ceil(c.z * scale.x));
        int h = static_cast<int>(std::ceil(c.w * scale.y));
        // glScissor counts from the bottom edge while the list counts from the top: in a 720 high
        // target at scale 1, a clip at y = 100 with height 50 starts at 720 - 100 - 50 = 570.
        int y = height - static_cast<int>(std::floor(c.y * scale.y)) - h;
        // GL rejects negative sizes, so they become an empty area.
        glScissor(x, y, std::max(w, 0), std::max(h, 0));
      }
    }
  };

  for (const ui::UiDrawCommand& cmd : list.commands) {
    if (cmd.color.a <= 0.0f) continue;
    Vector2 pos = cmd.position * scale, size = cmd.size * scale;
    Vector2 pivot = pos + size * cmd.pivot;
    float a = glm::radians(cmd.rotation), ca = std::cos(a), sa = std::sin(a);
    // Rotation is clockwise on screen (y down), about the pivot.
    auto place = [&](Vector2 p) {
      if (cmd.rotation == 0.0f) return p;
      Vector2 d = p - pivot;
      // At 90 degrees an offset of (1, 0) becomes (0, 1), so what pointed right now points down.
      return pivot + Vector2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
    };
    auto rect = [&](Vector2 a0, Vector2 a1, Vector4 uv) {
      Quad(place(a0), place(Vector2(a1.x, a0.y)), place(a1), place(Vector2(a0.x, a1.y)), uv,
           cmd.color);
    };

    if (cmd.kind == ui::UiDrawCommand::Kind::Sprite) {
      // Without a sprite, or when the name is not found, the white texture gives a rectangle in
      // the command's plain colour.
      const Sprite* sp = cmd.sprite.empty() ? nullptr : Sprites::Find(cmd.sprite);
      std::shared_ptr<Texture2D> tex = sp ? sp->texture : Texture2D::White();
      use(Upload(*tex), 0, cmd.clip);
      Vector4 uv = sp ? sp->uv : Vector4(0, 0, 1, 1);
      float fill = Clamp01(cmd.fill);
      if (fill <= 0) continue;
      Vector2 p0 = pos, p1 = pos + size;
      Vector4 b = cmd.slice;
      if (sp && (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0) && fill >= 1.0f) {
        // Nine slices: corners keep their pixel size (shrunk when the rect is smaller).
        // Borders are sprite pixels on the reference canvas, so they scale with it.
        Vector4 bb(b.x * scale.x, b.y * scale.y, b.z * scale.x, b.w * scale.y);
        // One factor serves both axes, so corners keep their proportions. Borders of 20 and 20 in
        // a rect 30 wide give k = 0.75, so each corner is 15 wide and the middle has no width. The
        // 1e-3 guards against dividing by zero.
        float k = std::min(
            {1.0f, size.x / std::max(bb.x + bb.z, 1e-3f), size.y / std::max(bb.y + bb.w, 1e-3f)});
        float sx[4] = {p0.x, p0.x + bb.x * k, p1.x - bb.z * k, p1.x};
        float sy[4] = {p0.y, p0.y + bb.y * k, p1.y - bb.w * k, p1.y};
        Vector2 ts = sp->size;
        // Texture borders use the unscaled sprite pixels: a border of 16 on a sprite 64 wide with
        // u from 0 to 0.5 ends at 0.125.
        float su[4] = {uv.x, uv.x + (uv.z - uv.x) * b.x / ts.x, uv.z - (uv.z - uv.x) * b.z / ts.x,
                       uv.z};
        float sv[4] = {uv.y, uv.y + (uv.w - uv.y) * b.y / ts.y, uv.w - (uv.w - uv.y) * b.w / ts.y,
                       uv.w};
        for (int j = 0; j < 3; ++j)
          for (int i = 0; i < 3; ++i)
            rect(Vector2(sx[i], sy[j]), Vector2(sx[i + 1], sy[j + 1]),
                 Vector4(su[i], sv[j], su[i + 1], sv[j + 1]));
      } else {
        // Position and uv are cut by the same share, so a partial fill crops the image from the
        // right instead of squeezing it.
        p1.x = p0.x + size.x * fill;
        uv.z = uv.x + (uv.z - uv.x) * fill;
        rect(p0, p1, uv);
      }
      continue;
    }

    // Text.
    Font* font = Font::Default();
    if (!font || cmd.text.empty()) continue;
    float px = cmd.fontSize * scale.y;
    float k = px / Font::kBakeSize;
    std::vector<std::uint32_t> cps = Font::DecodeUtf8(cmd.text);
    // Starts with one line so that lines.back() is valid; a trailing newline adds an empty line
    // that counts towards the height.
    std::vector<std::vector<std::uint32_t>> lines(1);
    for (std::uint32_t c : cps) {
      if (c == '\n')
        lines.emplace_back();
      else
        lines.back().push_back(c);
    }
    float lineH = font->LineHeight(px);
    // Centres the block vertically: three lines of 20 in a height of 100 start 20 below the top.
    float top = pos.y + (size.y - lineH * lines.size()) * 0.5f;
    // Bake every glyph first: baking changes the atlas texture's contents.
    for (auto& l : lines)
      for (std::uint32_t c : l) font->GetGlyph(c);
    use(Upload(*font->atlas()), 1, cmd.clip);
    for (size_t li = 0; li < lines.size(); ++li) {
      const auto& l = lines[li];
      float w = 0;
      // Adds up the same advances and kerning as the drawing loop below; the two must agree or
      // centred and right-aligned text shifts.
      for (size_t i = 0; i < l.size(); ++i)
        w += (font->GetGlyph(l[i]).advance + (i ? font->Kerning(l[i - 1], l[i]) : 0)) * k;
      float x = cmd.align == 1   ? pos.x + (size.x - w) * 0.5f
                : cmd.align == 2 ? pos.x + size.x - w
                                 : pos.x;
      float baseline = top + lineH * li + font->ascent() * k;
      for (size_t i = 0; i < l.size(); ++i) {
        if (i) x += font->Kerning(l[i - 1], l[i]) * k;
        const Font::Glyph& g = font->GetGlyph(l[i]);
        // Glyphs with no width to draw, such as a space, only move the pen.
        if (g.size.x > 0) {
          Vector2 q0(x + g.offset.x * k, baseline + g.offset.y * k);
          rect(q0, q0 + g.size * k, g.uv);
        }
        x += g.advance * k;
      }
    }
  }
  // The last quads still need their clip, so they are sent before the scissor test goes off.
  Flush(stats);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace eng::render::detail
