/*
 * Draws the session's curve paths as flat ribbons, one child object with its own mesh per curve.
 * Update polls the session's revision and the view distance, and Rebuild throws away the children
 * and makes them all again when either has changed enough. The scale stored by Update is the one
 * Rebuild uses for widths and lift, so it has to be set first.
 */
#include "game/editor/editor_curve_lines.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "game/editor/editor_session.h"

namespace game {

namespace {
using eng::Vector3;

std::shared_ptr<eng::Material> LineMaterial(const char* name, eng::Color color) {
  auto m = std::make_shared<eng::Material>(name, eng::Shader::Find("Unlit"));
  m->SetColor(color);
  return m;
}

/// Both faces, so the line shows from under a loop too.
void TwoSided(eng::render::MeshBuilder& b, Vector3 a, Vector3 c, Vector3 d, Vector3 e) {
  b.Quad(a, c, d, e);
  b.Quad(e, d, c, a);
}
}  // namespace

void EditorCurveLines::Update() {
  EditorSession* session = EditorSession::Instance();
  if (!session || session->Playing()) return;
  const float scale = std::max(1.0f, session->View.Distance / CloseDistance);
  // The 30% band avoids a rebuild on every small zoom: lines built at scale 3 stay until it passes
  // 3.9 or falls below about 2.3.
  const bool zoomed = scale / scale_ > 1.3f || scale_ / scale > 1.3f;
  if (session->Revision() == revision_ && !zoomed) return;
  revision_ = session->Revision();
  scale_ = scale;
  Rebuild();
}

void EditorCurveLines::Rebuild() {
  EditorSession* session = EditorSession::Instance();
  // The child list is copied, since destroying children changes the original while the loop runs.
  const std::vector<eng::Transform*> old = transform()->children();
  for (eng::Transform* child : old) eng::DestroyImmediate(child->gameObject());
  // Two alternating colours tell neighbouring curves apart; the selected one stands out.
  static const std::shared_ptr<eng::Material> materials[3] = {
      LineMaterial("EditorCurveA", eng::Color(0.15f, 0.85f, 1.0f, 1)),
      LineMaterial("EditorCurveB", eng::Color(0.2f, 0.35f, 1.0f, 1)),
      LineMaterial("EditorCurveSelected", eng::Color(1.0f, 0.8f, 0.1f, 1))};
  const std::vector<CurvePath>& paths = session->Paths();
  for (size_t c = 0; c < paths.size(); ++c) {
    const CurvePath& p = paths[c];
    if (p.Points.empty()) continue;
    const bool selected = static_cast<int>(c) == session->SelectedCurveIndex();
    const float half = (selected ? SelectedWidth : Width) * scale_ / 2;
    // The selected ribbon lies slightly higher, so it does not flicker against a neighbour it
    // overlaps.
    const float lift = (selected ? Lift + 0.05f : Lift) * scale_;
    eng::render::MeshBuilder b;
    // The side of the road at each point: across the direction of travel, level with the road.
    auto side = [&](size_t i) {
      // The last point has no successor, so its direction comes from the segment before: of 10
      // points, index 9 uses 8 to 9.
      const size_t j = i + 1 < p.Points.size() ? i + 1 : i;
      const size_t k = j == i && i > 0 ? i - 1 : i;
      const Vector3 forward = eng::Normalized(p.Points[j] - p.Points[k]);
      return eng::Normalized(eng::Cross(p.Ups[i], forward));
    };
    // Neighbouring segments compute the same corners at their shared point, so the ribbon has no
    // gaps in bends.
    for (size_t i = 0; i + 1 < p.Points.size(); ++i) {
      const Vector3 a = p.Points[i] + p.Ups[i] * lift, b2 = p.Points[i + 1] + p.Ups[i + 1] * lift;
      const Vector3 sa = side(i) * half, sb = side(i + 1) * half;
      TwoSided(b, a - sa, b2 - sb, b2 + sb, a + sa);
    }
    // The bar where the curve begins, across the road.
    const Vector3 s = side(0), f = eng::Normalized(eng::Cross(s, p.Ups[0]));
    const Vector3 o = p.Points[0] + p.Ups[0] * lift;
    // Both are half sizes: the bar is 10 or 7 m long at any zoom, while its thickness grows with
    // the scale.
    const float across = selected ? 5.0f : 3.5f, thick = (selected ? 0.6f : 0.35f) * scale_;
    TwoSided(b, o - s * across - f * thick, o - s * across + f * thick, o + s * across + f * thick,
             o + s * across - f * thick);
    eng::GameObject* line = gameObject()->CreateChild("Curve" + std::to_string(c));
    line->AddComponent<eng::MeshFilter>(b.Build(line->name));
    auto* r = line->AddComponent<eng::MeshRenderer>();
    r->SetSharedMaterial(materials[selected ? 2 : c % 2]);
    r->castShadows = false;
    r->receiveShadows = false;
  }
}

}  // namespace game
