/*
 * Builds the editor's side panel and keeps its texts in step with the session. Build lays out rows
 * from top to bottom with a running row counter and gives each button a callback that calls the
 * session; the buttons never write to the labels themselves. An edit shows up when Update sees
 * that the session's revision differs from the one last drawn and calls Refresh, which rereads the
 * values. Changes made by other means, such as the handles or keys, therefore reach the panel the
 * same way.
 */
#include "game/editor/editor_panel.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/editor/editor_session.h"
#include "game/scenes/popup_kit.h"
#include "game/scenes/ui_builder.h"

namespace game {

namespace {
using eng::GameObject;
using eng::Vector2;
using eng::ui::Button;
using eng::ui::Text;
using namespace ui_builder;

// Positions in the panel are measured from its centre, so y runs from 520 at the top to -520 at
// the bottom.
constexpr Vector2 kPanelSize{640, 1040};
constexpr float kTop = kPanelSize.y / 2 - 40;  // centre of the first row
constexpr float kRow = 52;
constexpr float kGap = 14;  // between groups of rows
constexpr float kLabelFont = 30, kButtonFont = 30;

// Values that would round to zero are printed as 0.0, so -0.04 does not show as "-0.0".
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", std::abs(v) < 0.05f ? 0.0f : v);
  return buf;
}

/// Breaks a message into lines of at most `width` characters at spaces.
std::string Wrap(const std::string& text, size_t width) {
  std::string out, line;
  size_t start = 0;
  // The bound includes text.size(), so an empty text or a trailing space still ends cleanly: the
  // last word sets start to size + 1 and stops the loop.
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The extra 1 is the joining space. At width 10, "undo" plus "add_curve" needs 4 + 1 + 9 = 14,
    // so a new line begins. A word longer than the width is not split and gets a line to itself.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return out + line;
}

// Row 0 is at 480, row 11 at 480 - 572 - 14 = -106 and row 15 at 480 - 780 - 28 = -328. The two
// limits are tied to the order in Build: a row added above them means raising them.
float RowY(int row) {
  // Rows 11 on (the object) and 15 on (history) sit a gap further down.
  const float gaps = (row >= 11 ? kGap : 0) + (row >= 15 ? kGap : 0);
  return kTop - kRow * static_cast<float>(row) - gaps;
}

Text* LeftLabel(GameObject* panel, const std::string& name, const std::string& text, float x,
                float y, float width, float font = kLabelFont) {
  Text* t = Label(panel, name, text, {width, kRow - 6}, font);
  t->alignment = eng::ui::TextAlign::Left;
  // The label is placed by its centre, so x, its left edge, is moved by half the width: -296 with
  // width 200 gives -196.
  Rect(t->gameObject())->SetAnchoredPosition({x + width / 2, y});
  return t;
}

/// A small button with press feedback (ButtonUI) and a label.
Button* Small(GameObject* panel, const std::string& name, const char* sprite,
              const std::string& text, Vector2 at, float width, std::function<void()> click) {
  // The wrapper ignores clicks while no session exists, because the callbacks reach it through
  // S().
  Button* b = popup_kit::BigButton(panel, name, {width, kRow - 8}, sprite, "Label", text, at,
                                   [click = std::move(click)] {
                                     if (EditorSession::Instance()) click();
                                   });
  if (eng::Transform* label = b->transform()->Find("Label"))
    label->gameObject()->GetComponent<Text>()->fontSize = kButtonFont;
  return b;
}

// Requires a live session; Instance() is dereferenced without a check, so call it only from
// callbacks wrapped by Small.
EditorSession& S() { return *EditorSession::Instance(); }

// One adjustable curve value: its object names, its caption, the field it edits and how much one
// click changes it.
struct FieldRow {
  const char* name;  // button names: "Edit" + name + "Minus" / "Plus"
  const char* label;
  CurveField field;
  float step;
};
// The order is shared with TxtValues: Build appends one label per entry, and Refresh fills them by
// the same index.
constexpr FieldRow kFields[] = {
    {"Length", "Length", CurveField::Length, 5},
    {"AngleX", "Pitch (X)", CurveField::AngleX, 5},
    {"AngleY", "Turn (Y)", CurveField::AngleY, 5},
    {"AngleZ", "Bank (Z)", CurveField::AngleZ, 5},
    {"WidenLeft", "Widen left", CurveField::WidenLeft, 0.5f},
    {"WidenRight", "Widen right", CurveField::WidenRight, 0.5f},
};

// -320 + 24 = -296.
constexpr float kLeft = -kPanelSize.x / 2 + 24;  // left edge of the labels
// Shared by the rows with a pair of buttons, so the minus and plus columns line up.
constexpr float kMinusX = 150, kPlusX = 246, kPmWidth = 84;
}  // namespace

EditorPanel* EditorPanel::Build(GameObject* canvas) {
  eng::ui::Image* bg = Sliced(canvas, "PanelEditor", kPanelSize, "panel_dark", 20);
  // Pinned to the canvas's top right corner with a margin of 20, whatever the screen size.
  Anchor(Rect(bg->gameObject()), {1, 1}, {1, 1}, {-20, -20});
  GameObject* p = bg->gameObject();
  auto* panel = p->AddComponent<EditorPanel>();

  // Each row uses the counter for all its controls and advances it once, so order in the code is
  // order on screen.
  int row = 0;
  panel->TxtFile = LeftLabel(p, "TxtEditFile", "", kLeft, RowY(row++), kPanelSize.x - 48, 34);

  // The selected curve.
  LeftLabel(p, "TxtCurveTitle", "CURVE", kLeft, RowY(row), 140);
  Small(p, "EditCurvePrev", "button_grey", "<", {-150, RowY(row)}, 70, [] { S().StepCurve(-1); });
  panel->TxtCurve = Label(p, "TxtCurve", "", {300, kRow - 6}, kLabelFont);
  Rect(panel->TxtCurve->gameObject())->SetAnchoredPosition({40, RowY(row)});
  Small(p, "EditCurveNext", "button_grey", ">", {246, RowY(row++)}, kPmWidth,
        [] { S().StepCurve(1); });
  for (const FieldRow& f : kFields) {
    const float y = RowY(row++);
    LeftLabel(p, std::string("Txt") + f.name + "Label", f.label, kLeft, y, 200);
    panel->TxtValues.emplace_back(LeftLabel(p, std::string("Txt") + f.name, "", -20, y, 110));
    // The callbacks keep their own copies of field and step, as they run long after this loop has
    // ended.
    const CurveField field = f.field;
    const float step = f.step;
    Small(p, std::string("Edit") + f.name + "Minus", "button_blue", "-", {kMinusX, y}, kPmWidth,
          [field, step] { S().Nudge(field, -step); });
    Small(p, std::string("Edit") + f.name + "Plus", "button_blue", "+", {kPlusX, y}, kPmWidth,
          [field, step] { S().Nudge(field, step); });
  }
  {
    const float y = RowY(row++);
    LeftLabel(p, "TxtTemplateLabel", "Template", kLeft, y, 200);
    panel->TxtTemplate = LeftLabel(p, "TxtTemplate", "", -100, y, 240);
    Small(p, "EditTemplatePrev", "button_blue", "<", {kMinusX, y}, kPmWidth,
          [] { S().NextTemplate(-1); });
    Small(p, "EditTemplateNext", "button_blue", ">", {kPlusX, y}, kPmWidth,
          [] { S().NextTemplate(1); });
  }
  {
    const float y = RowY(row++);
    panel->TxtJump = LeftLabel(p, "TxtJump", "", kLeft, y, 180);
    Small(p, "EditJump", "button_purple", "JUMP", {-40, y}, 120, [] { S().ToggleJump(); });
    panel->TxtAlign = LeftLabel(p, "TxtAlign", "", 30, y, 160);
    Small(p, "EditAlign", "button_purple", "ALIGN", {246, y}, 120, [] { S().ToggleAlign(); });
  }
  {
    const float y = RowY(row++);
    const char* names[] = {"EditAddCurve", "EditInsertCurve", "EditDeleteCurve", "EditCircuit"};
    const char* texts[] = {"ADD", "INSERT", "DELETE", "CIRCUIT"};
    const char* sprites[] = {"button_green", "button_green", "button_red", "button_orange"};
    // names, texts, sprites and clicks are matched by index; reorder all four together.
    std::function<void()> clicks[] = {[] { S().AddCurve(); }, [] { S().InsertCurve(); },
                                      [] { S().DeleteCurve(); }, [] { S().CreateCircuit(); }};
    // Centres fall at -222, -74, 74 and 222; with a width of 140 that leaves 8 between buttons.
    for (int i = 0; i < 4; ++i)
      Small(p, names[i], sprites[i], texts[i], {-222 + 148.0f * i, y}, 140, clicks[i]);
  }

  // The selected level object.
  {
    const float y = RowY(row++);
    LeftLabel(p, "TxtObjectTitle", "OBJECT", kLeft, y, 140);
    Small(p, "EditObjectPrev", "button_grey", "<", {-150, y}, 70, [] { S().StepObject(-1); });
    panel->TxtObject = Label(p, "TxtObject", "", {300, kRow - 6}, kLabelFont);
    Rect(panel->TxtObject->gameObject())->SetAnchoredPosition({40, y});
    Small(p, "EditObjectNext", "button_grey", ">", {kPlusX, y}, kPmWidth, [] { S().StepObject(1); });
  }
  // The same pattern as the curve fields, but each value label has its own member, chosen below by
  // field.
  const struct {
    const char* name;
    const char* label;
    ObjectField field;
    float step;
  } objectRows[] = {{"Distance", "Distance", ObjectField::Distance, 5},
                    {"Offset", "Offset", ObjectField::Offset, 0.5f}};
  for (const auto& o : objectRows) {
    const float y = RowY(row++);
    LeftLabel(p, std::string("Txt") + o.name + "Label", o.label, kLeft, y, 200);
    Text* value = LeftLabel(p, std::string("Txt") + o.name, "", -20, y, 110);
    (o.field == ObjectField::Distance ? panel->TxtDistance : panel->TxtOffset) = value;
    const ObjectField field = o.field;
    const float step = o.step;
    Small(p, std::string("Edit") + o.name + "Minus", "button_blue", "-", {kMinusX, y}, kPmWidth,
          [field, step] { S().NudgeObject(field, -step); });
    Small(p, std::string("Edit") + o.name + "Plus", "button_blue", "+", {kPlusX, y}, kPmWidth,
          [field, step] { S().NudgeObject(field, step); });
  }
  {
    const float y = RowY(row++);
    // Two buttons of 290 centred at -150 and 150 span the row with 10 between them.
    Small(p, "EditAddObject", "button_green", "ADD COINS", {-150, y}, 290, [] { S().AddObject(); });
    Small(p, "EditDeleteObject", "button_red", "DELETE", {150, y}, 290, [] { S().DeleteObject(); });
  }

  // History, file and play.
  {
    const float y = RowY(row++);
    // Undo and redo are kept as members because Refresh enables and disables them.
    panel->ButtonUndo = Small(p, "EditUndo", "button_yellow", "UNDO", {-222, y}, 140, [] { S().Undo(); });
    panel->ButtonRedo = Small(p, "EditRedo", "button_yellow", "REDO", {-74, y}, 140, [] { S().Redo(); });
    Small(p, "EditSave", "button_orange", "SAVE", {74, y}, 140, [] { S().Save(); });
    Small(p, "EditPlay", "button_green", "PLAY", {222, y}, 140, [] { S().PlayFromHere(); });
  }
  panel->TxtMessage =
      LeftLabel(p, "TxtEditMessage", "", kLeft, RowY(row) - kRow / 2, kPanelSize.x - 48, 26);
  // The box is two rows high for wrapped messages; the half row taken off its y above keeps its
  // top level with the top of its row.
  Rect(panel->TxtMessage->gameObject())->SetSize({kPanelSize.x - 48, 2 * kRow});
  panel->TxtHelp = LeftLabel(p, "TxtEditHelp",
                             "Drag orbit, right drag pan, wheel zoom, click selects\n"
                             "Ctrl+Z/Y undo/redo, Ctrl+S save, Tab next, P play",
                             kLeft, -kPanelSize.y / 2 + 44, kPanelSize.x - 48, 22);
  Rect(panel->TxtHelp->gameObject())->SetSize({kPanelSize.x - 48, 70});
  panel->TxtHelp->color = eng::Vector4(1, 1, 1, 0.7f);
  // Fills the texts at once, so the panel is not shown blank until the first Update. With no
  // session yet, Refresh returns before recording a revision.
  panel->Refresh();
  return panel;
}

void EditorPanel::Update() {
  EditorSession* s = EditorSession::Instance();
  // Comparing one number per frame is cheap; the texts are rebuilt only when it differs.
  if (s && s->Revision() != revision_) Refresh();
}

void EditorPanel::Refresh() {
  EditorSession* s = EditorSession::Instance();
  if (!s) return;
  revision_ = s->Revision();
  LevelEditor& e = s->Editor();
  // Handles whose label is gone give null and are skipped.
  auto set = [](const eng::Handle<Text>& t, const std::string& v) {
    if (Text* text = t.Get()) text->text = v;
  };
  set(TxtFile, std::filesystem::path(e.FilePath()).filename().string() +
                   (e.Modified() ? "  (modified)" : ""));
  const int curves = static_cast<int>(e.Curves().size());
  // Indices count from 0 and the display from 1, so index 0 of 12 curves reads "1/12".
  if (RacetrackCurve* c = s->SelectedCurve()) {
    set(TxtCurve, e.CurveName(*c) + "  " + std::to_string(s->SelectedCurveIndex() + 1) + "/" +
                      std::to_string(curves));
    // Bounded by both lists, so a label without a field, or the reverse, is left out.
    for (size_t i = 0; i < TxtValues.size() && i < std::size(kFields); ++i)
      set(TxtValues[i], Number(EditorSession::Value(*c, kFields[i].field)));
    set(TxtTemplate, c->Template.empty() ? "(track's)" : c->Template);
    set(TxtJump, std::string("Jump: ") + (c->IsJump ? "YES" : "NO"));
    set(TxtAlign, std::string("Align: ") + (c->AlignMeshesToEnd ? "YES" : "NO"));
  } else {
    set(TxtCurve, "none");
  }
  const int objects = static_cast<int>(e.Objects().size());
  // No object may be selected even when the level has some; the text then points to the arrow
  // buttons, and dashes replace the numbers of the last selection.
  if (LevelEditObject* o = s->SelectedObject()) {
    set(TxtObject, o->gameObject()->name + "  " + std::to_string(s->SelectedObjectIndex() + 1) +
                       "/" + std::to_string(objects));
    set(TxtDistance, Number(o->Desc.Distance));
    set(TxtOffset, Number(o->Desc.Offset));
  } else {
    set(TxtObject, objects ? "none (use < >)" : "none");
    set(TxtDistance, "-");
    set(TxtOffset, "-");
  }
  set(TxtMessage, Wrap(s->Status(), 46));
  // Reflects the history as of this refresh, so the buttons are enabled only when there is a step
  // to undo or redo.
  if (Button* b = ButtonUndo.Get()) b->interactable = e.CanUndo();
  if (Button* b = ButtonRedo.Get()) b->interactable = e.CanRedo();
}

}  // namespace game
