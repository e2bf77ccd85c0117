// EditorHandles: on-screen handles of the selected curve at its end. Dragging the length
// handle along the road makes the curve longer or shorter; dragging the turn handle across
// the road turns the curve's end (its Y angle) that way. Each drag is one edit, made on
// release, so it is one undo step; while dragging, a label shows what the release will set.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

namespace game {

class EditorHandles : public eng::Behaviour {
  ENG_COMPONENT(EditorHandles)
 public:
  EditorHandles() = default;
  EditorHandles(const EditorHandles&) = default;

  /// Builds the handles on `canvas` (under the panel, which is built after them).
  static EditorHandles* Build(eng::GameObject* canvas);

  float TurnDegreesPerPixel = 0.25f;
  static constexpr float LengthHandleOffset = 40;  // pixels past the curve's end
  static constexpr float TurnHandleOffset = 100;   // pixels right of the curve's end

  /// Where the handles stand for the selected curve, on screen (origin bottom-left), with the
  /// screen direction and pixels of one metre along the road and to its right at the end.
  /// False when the curve's end is not in front of the camera.
  static bool Place(eng::Vector2& lengthAt, eng::Vector2& turnAt, eng::Vector2& alongPerMetre,
                    eng::Vector2& rightPerMetre);

  void LateUpdate() override;

  eng::Handle<eng::GameObject> LengthHandle, TurnHandle;
  eng::Handle<eng::ui::Text> TxtPreview;

 private:
  enum class Dragging { None, Length, Turn };
  void Begin(Dragging what, eng::Vector2 at);
  void Drag(eng::Vector2 at);
  void End(eng::Vector2 at);
  float Change(eng::Vector2 at) const;

  Dragging dragging_ = Dragging::None;
  eng::Vector2 from_{0}, along_{0}, right_{0};
};

}  // namespace game
