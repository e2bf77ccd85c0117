// EditorPanel: the editor's side panel, built from the game's interface pieces. It shows the
// selected curve (length, angles, widening, template, jump and alignment, each with buttons
// that change it), the curve edits, the selected level object with its place on the road,
// undo, redo, save and play, and the builder's message. Buttons are named for scripts
// ("EditLengthPlus", "EditUndo", "EditPlay").
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace game {

class EditorPanel : public eng::Behaviour {
  ENG_COMPONENT(EditorPanel)
 public:
  EditorPanel() = default;
  EditorPanel(const EditorPanel&) = default;

  /// Builds the panel on `canvas` and returns it.
  static EditorPanel* Build(eng::GameObject* canvas);

  void Update() override;
  /// Writes the session's state into the labels now.
  void Refresh();

  eng::Handle<eng::ui::Text> TxtFile, TxtCurve, TxtTemplate, TxtJump, TxtAlign, TxtObject,
      TxtDistance, TxtOffset, TxtMessage, TxtHelp;
  std::vector<eng::Handle<eng::ui::Text>> TxtValues;  // one per CurveField
  eng::Handle<eng::ui::Button> ButtonUndo, ButtonRedo;

 private:
  int revision_ = -1;
};

}  // namespace game
