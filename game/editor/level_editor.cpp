// Editing one level file (level_editor.h).
//
// clang-format off
// Index of this file:
// [SECTION] opening
// [SECTION] names
// [SECTION] the level's content
// [SECTION] recorded edits
// [SECTION] the edits
// [SECTION] undo and redo
// [SECTION] rebuilding
// [SECTION] saving
// clang-format on
#include "game/editor/level_editor.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/level/level_builder.h"
#include "game/level/level_mesh_parts.h"
#include "game/level/level_object_types.h"
#include "game/track/racetrack_file.h"
#include "game/track/racetrack_host_services.h"
#include "game/track_mesh/racetrack_builder.h"

namespace game {

using Json = nlohmann::ordered_json;

namespace {

// Looked up on each call and never kept, because the instance can be swapped through SetInstance.
IRacetrackHostServices& Host() {
  return RacetrackHostServices::Instance();
}

/// "Objects[3].Speed" or "Curves[0].Length" of a one-element document, as the member alone.
std::string MemberOf(const eng::json::Error& e, std::string_view prefix) {
  std::string m = e.Member;
  if (m.rfind(prefix, 0) == 0) m = m.substr(prefix.size());
  if (!m.empty() && m[0] == '.') m = m.substr(1);
  return m;
}

}  // namespace

// The recorder knows objects by number alone. These two callbacks are its way from an object to
// its id and back, and both capture this editor.
LevelEditor::LevelEditor()
    : recorder_([this](eng::GameObject* go, bool created) { return IdOf(go, created); },
                [this](int id) { return ObjectOf(id); }) {}

// Uninstalls the recorder if it is the current host, so that no later call reaches a destroyed
// object. A host that somebody else installed stays.
LevelEditor::~LevelEditor() {
  if (&RacetrackHostServices::Instance() == &recorder_) RacetrackHostServices::SetInstance(nullptr);
}

// [SECTION] opening

bool LevelEditor::Open(const std::string& path, eng::GameObject& root, std::string& error) {
  std::string text;
  eng::json::Error e;
  e.File = path;
  eng::json::Document doc;
  LevelDesc desc;
  // The text is parsed twice: into doc_, which keeps the file's layout for saving, and into the
  // level's values, from which the scene is built.
  if (!eng::json::ReadFile(path, text, &e) || !eng::json::Document::Parse(text, doc, &e) ||
      !LevelFile::Parse(text, desc, &e)) {
    e.File = path;
    error = e.Message();
    return false;
  }
  // Outside play: curve lists are read afresh and destroyed objects go at once.
  RacetrackHostServices::SetEditing(true);
  RacetrackBuilder::InstallRuntimeInfoCalculator();
  eng::GameObject* trackObject = root.CreateChild("Track");
  Racetrack* track = RacetrackFile::Build(desc.Track, *trackObject);
  if (!RacetrackBuilder::Build(*track, false)) {
    // The half-made track goes again, and since the members are assigned further down, the editor
    // still holds what it held before the call.
    eng::DestroyImmediate(trackObject);
    error = path + ": the road cannot be built (see the errors above)";
    return false;
  }
  path_ = path;
  desc_ = desc;
  doc_ = std::move(doc);
  savedText_ = text;
  root_ = &root;
  trackObject_ = trackObject;
  objectsRoot_ = root.CreateChild("Objects");
  // Whatever the file holds gets its id now. IdOf answers 0 for an object it does not know unless
  // that object was just created, so an unregistered curve could not be recorded when it is first
  // changed.
  Register(trackObject);
  for (RacetrackCurve* c : track->Curves()) Register(c->gameObject());
  std::unordered_map<int, int> perType;
  for (const LevelObjectDesc& o : desc.Objects) {
    // Counts from 1 per type in file order, so the third Coins entry is named "Coins3" whatever
    // stands between.
    const int n = ++perType[static_cast<int>(o.Type)];
    Register(MakeMarker(std::string(LevelFile::TypeName(o.Type)) + std::to_string(n), o));
  }
  RacetrackBuilder::CalculateRuntimeInfo(*track);
  PlaceObjects();
  // Taken from the finished scene and not from the file's text. Edit compares it with another
  // ContentJson(), so differences between the file's spelling and ours do not count as edits.
  baseline_ = ContentJson();
  message_ = "opened " + path;
  return true;
}

// [SECTION] names

int LevelEditor::Register(eng::GameObject* go) {
  // Ids start at 1, which leaves 0 free for "not recorded", and are not handed out twice.
  const int id = nextId_++;
  objects_[id] = go;
  ids_[go->GetInstanceId()] = id;
  return id;
}

// Gives the id under which the recorder files an object. A known object keeps its id. An unknown
// one gets a new id if it was just created directly under the track or the Objects root, and
// otherwise 0.
int LevelEditor::IdOf(eng::GameObject* go, bool created) {
  if (auto it = ids_.find(go->GetInstanceId()); it != ids_.end()) return it->second;
  // Only what the level file holds is recorded: new curves of the track, new level objects.
  eng::Transform* parent = go->transform()->parent();
  const bool ours = parent && ((trackObject_.Get() && parent == trackObject_->transform()) ||
                               (objectsRoot_.Get() && parent == objectsRoot_->transform()));
  if (!created || !ours) return 0;
  return Register(go);
}

// Null for an unknown id and for an object that has been destroyed. ApplyStates takes null as the
// sign that the object has to be made again.
eng::GameObject* LevelEditor::ObjectOf(int id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second.Get();
}

Racetrack* LevelEditor::Track() const {
  return trackObject_.Get() ? trackObject_->GetComponent<Racetrack>() : nullptr;
}

std::vector<RacetrackCurve*> LevelEditor::Curves() const {
  Racetrack* t = Track();
  return t ? t->Curves() : std::vector<RacetrackCurve*>{};
}

// Follows the sibling order under the Objects root. Describe writes the objects in this order, so
// moving a marker among its siblings moves its entry in the file.
std::vector<LevelEditObject*> LevelEditor::Objects() const {
  std::vector<LevelEditObject*> out;
  if (!objectsRoot_.Get()) return out;
  for (eng::Transform* child : objectsRoot_->transform()->children())
    if (auto* o = child->gameObject()->GetComponent<LevelEditObject>()) out.push_back(o);
  return out;
}

// Counts the curves of the same name in track order. With Start, Bend, Bend, the last is "Bend#2"
// and the first plain "Start". Adding or deleting a curve of that name can change the result, so
// it is a label for now and not a lasting key.
std::string LevelEditor::CurveName(const RacetrackCurve& curve) const {
  int same = 0, mine = 0;
  for (RacetrackCurve* c : Curves())
    if (c->gameObject()->name == curve.gameObject()->name) {
      ++same;
      if (c == &curve) mine = same;
    }
  const std::string& name = curve.gameObject()->name;
  return same == 1 ? name : name + "#" + std::to_string(mine);
}

RacetrackCurve* LevelEditor::FindCurve(std::string_view ref, std::string& error) const {
  std::string name(ref);
  int occurrence = 0;
  // Splits at the last '#', and just when one to five digits follow, which also keeps stoi in
  // range. "Bend#2" becomes "Bend" and 2, while "Bend#x" stays whole as a name.
  if (auto hash = name.rfind('#'); hash != std::string::npos) {
    const std::string n = name.substr(hash + 1);
    if (!n.empty() && n.size() < 6 && std::all_of(n.begin(), n.end(), ::isdigit)) {
      occurrence = std::stoi(n);
      name = name.substr(0, hash);
    }
  }
  std::vector<RacetrackCurve*> named;
  for (RacetrackCurve* c : Curves())
    if (c->gameObject()->name == name) named.push_back(c);
  if (named.empty()) {
    error = "no curve is named \"" + name + "\"";
    return nullptr;
  }
  // A bare name shared by several curves is an error rather than the first match, so an edit
  // cannot land on a curve the caller did not mean.
  if (occurrence == 0 && named.size() > 1) {
    error = "the name \"" + name + "\" is used by " + std::to_string(named.size()) +
            " curves: say \"" + name + "#1\" to \"" + name + "#" + std::to_string(named.size()) +
            "\"";
    return nullptr;
  }
  if (occurrence == 0) return named[0];
  if (occurrence > static_cast<int>(named.size())) {
    error = "there are only " + std::to_string(named.size()) + " curves named \"" + name + "\"";
    return nullptr;
  }
  return named[static_cast<size_t>(occurrence - 1)];
}

LevelEditObject* LevelEditor::FindObject(std::string_view name, std::string& error) const {
  for (LevelEditObject* o : Objects())
    if (o->gameObject()->name == name) return o;
  error = "no level object is named \"" + std::string(name) + "\"";
  return nullptr;
}

// One more than the highest number in use for the type, so gaps stay open: with Coins1 and Coins3
// the next is Coins4. Names that do not end in a plain number after the type are passed over, and
// the limit of eight digits keeps stoi in range.
std::string LevelEditor::NextObjectName(LevelObjectType type) const {
  const std::string prefix(LevelFile::TypeName(type));
  int highest = 0;
  for (LevelEditObject* o : Objects()) {
    const std::string& n = o->gameObject()->name;
    if (o->Desc.Type != type || n.rfind(prefix, 0) != 0) continue;
    const std::string digits = n.substr(prefix.size());
    if (!digits.empty() && digits.size() < 9 && std::all_of(digits.begin(), digits.end(), ::isdigit))
      highest = std::max(highest, std::stoi(digits));
  }
  return prefix + std::to_string(highest + 1);
}

// [SECTION] the level's content

LevelDesc LevelEditor::Describe() const {
  // Starts from the description read at opening, which supplies what has no object in the scene,
  // then replaces the track and the objects with what stands there now.
  LevelDesc d = desc_;
  if (Racetrack* t = Track()) d.Track = RacetrackFile::Describe(*t);
  d.Objects.clear();
  for (LevelEditObject* o : Objects()) d.Objects.push_back(o->Desc);
  return d;
}

Json LevelEditor::ContentJson() const {
  LevelDesc d = Describe();
  // What path generation writes is not the designer's: an arc's end point, a Bezier's length.
  const RacetrackCurveSettings blank;
  // Left in, a value regenerated after an unrelated edit would look like a change and be written
  // to the file.
  for (RacetrackCurveDesc& c : d.Track.Curves) {
    if (c.Settings.Type == RacetrackCurveType::Arc) c.Settings.EndPosition = blank.EndPosition;
    if (c.Settings.Type == RacetrackCurveType::Bezier) c.Settings.Length = blank.Length;
  }
  return LevelFile::ToJson(d);
}

// [SECTION] recorded edits

bool LevelEditor::Refuse(std::string reason) {
  message_ = "refused: " + std::move(reason);
  return false;
}

// The single way in for edits. It records the change, carries the difference in content over to a
// copy of the document, and reads the resulting text back as a level. If that works, the step is
// kept and the road rebuilt; if not, the recorded changes are reversed.
bool LevelEditor::Edit(std::string what, const std::function<void()>& change) {
  if (!Track()) return Refuse("no level is open");
  recorder_.Begin();
  std::string failure;
  try {
    change();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // Reached after an exception too, so recording ends in either case and whatever was changed
  // before the throw can be put back.
  std::vector<EditChange> changes = recorder_.End();
  std::string text;
  Json after;
  // A copy, so a refused edit leaves doc_ as it was.
  eng::json::Document doc = doc_;
  if (failure.empty()) {
    after = ContentJson();
    doc.ApplyChange(baseline_, after);
    text = doc.Text();
    LevelDesc check;
    eng::json::Error e;
    // Catches what no single edit can see, such as the deletion of the last Finish: the rules are
    // checked on the whole level.
    if (!LevelFile::Parse(text, check, &e)) failure = e.Message();
  }
  if (!failure.empty()) {
    // Refuse comes last because Rebuild writes message_ as well and would cover the reason.
    ApplyStates(changes, false);
    Rebuild();
    return Refuse(what + ": " + failure);
  }
  // No step is stored here, so Undo does not stop at an edit that did nothing.
  if (changes.empty() && text == doc_.Text()) {
    message_ = what + ": nothing changed";
    return true;
  }
  EditStep step;
  step.What = std::move(what);
  step.Changes = std::move(changes);
  step.TextBefore = doc_.Text();
  step.TextAfter = text;
  // With five steps of which two are undone, three remain and the new one becomes the fourth.
  steps_.resize(steps_.size() - undone_);  // a new edit drops what was undone
  undone_ = 0;
  steps_.push_back(std::move(step));
  doc_ = std::move(doc);
  // Must move together with doc_: the next edit writes the difference from this baseline into that
  // document.
  baseline_ = std::move(after);
  Rebuild();
  return true;
}

// [SECTION] the edits

bool LevelEditor::SetCurve(RacetrackCurve& curve, const Json& members) {
  if (!members.is_object()) return Refuse("set_curve: expected an object of curve members");
  RacetrackDesc one;
  // Writes the curve as a track of one curve, lays the given members over it and reads it back, so
  // the track file's own reader does the checking before anything in the scene is touched.
  one.Curves.push_back({curve.gameObject()->name, curve});
  Json j = RacetrackFile::ToJson(one);
  // A member is replaced whole, not merged: a given "Widening" takes the place of the old one with
  // both its sides.
  for (auto it = members.begin(); it != members.end(); ++it) j["Curves"][0][it.key()] = it.value();
  RacetrackDesc read;
  eng::json::Error e;
  const std::string name = CurveName(curve);
  if (!RacetrackFile::FromJson(j, read, &e))
    return Refuse("set_curve " + name + ": " + MemberOf(e, "Curves[0]") + ": " + e.Reason);
  eng::Handle<RacetrackCurve> target = &curve;
  return Edit("set_curve " + name, [&] {
    // Announced before the write, while the curve still has the values that undo has to bring
    // back.
    Host().ObjectChanging(target.Get());
    static_cast<RacetrackCurveSettings&>(*target) = read.Curves[0].Settings;
    target->gameObject()->name = read.Curves[0].Name;
    Track()->InvalidatePath();
  });
}

bool LevelEditor::AddCurve() {
  return Edit("add_curve", [&] { Track()->AddCurve(); });
}

bool LevelEditor::InsertCurve(RacetrackCurve& after) {
  const std::string name = CurveName(after);
  // Name and index are taken before the change, while they still describe the curve the caller
  // chose.
  const int index = after.Index;
  return Edit("insert_curve after " + name, [&] { Track()->InsertCurve(index); });
}

bool LevelEditor::DeleteCurve(RacetrackCurve& curve) {
  eng::Handle<RacetrackCurve> target = &curve;
  return Edit("delete_curve " + CurveName(curve), [&] {
    // Destroyed through the host and not directly, so that the recorder hears of it and undo can
    // make the curve again.
    Host().DestroyObject(target->gameObject());
    Track()->InvalidatePath();
  });
}

bool LevelEditor::CreateCircuit() {
  return Edit("create_circuit", [&] {
    // The curve that becomes the closing one changes too.
    std::vector<RacetrackCurve*> curves = Curves();
    if (!curves.empty()) Host().ObjectChanging(curves.back());
    Track()->CreateCircuit();
  });
}

bool LevelEditor::AddObject(const Json& object) {
  LevelObjectDesc desc;
  eng::json::Error e;
  if (!LevelObjectTypes::Read(object, "object", desc, e))
    return Refuse("add_object: " + MemberOf(e, "object") + ": " + e.Reason);
  const std::string name = NextObjectName(desc.Type);
  return Edit("add_object " + name, [&] {
    eng::GameObject* marker = MakeMarker(name, desc);
    // Reported after the marker stands under the Objects root, since IdOf looks at the parent to
    // decide whether a created object belongs to the level.
    Host().ObjectCreated(marker);
  });
}

bool LevelEditor::SetObject(LevelEditObject& object, const Json& members) {
  const std::string name = object.gameObject()->name;
  if (!members.is_object()) return Refuse("set_object " + name + ": expected an object of members");
  // Same way as SetCurve: the present values are written out, overlaid with the given members and
  // read back, so members not named keep their values.
  Json j = LevelObjectTypes::Write(object.Desc);
  for (auto it = members.begin(); it != members.end(); ++it) j[it.key()] = it.value();
  LevelObjectDesc desc;
  eng::json::Error e;
  if (!LevelObjectTypes::Read(j, "object", desc, e))
    return Refuse("set_object " + name + ": " + MemberOf(e, "object") + ": " + e.Reason);
  eng::Handle<LevelEditObject> target = &object;
  return Edit("set_object " + name, [&] {
    Host().ObjectChanging(target.Get());
    target->Desc = desc;
    // The box depends on the type and on sizes in the description, so it is made anew. Its place
    // on the road follows in Rebuild.
    ShowMarker(*target->gameObject());
  });
}

bool LevelEditor::DeleteObject(LevelEditObject& object) {
  eng::Handle<LevelEditObject> target = &object;
  return Edit("delete_object " + object.gameObject()->name,
              [&] { Host().DestroyObject(target->gameObject()); });
}

// [SECTION] undo and redo

void LevelEditor::ApplyStates(const std::vector<EditChange>& changes, bool forward) {
  std::vector<std::pair<int, eng::GameObject*>> placed;
  auto apply = [&](const EditChange& c) {
    const std::optional<EditObjectState>& target = forward ? c.After : c.Before;
    eng::GameObject* go = ObjectOf(c.Id);
    if (!target) {
      if (go) eng::DestroyImmediate(go);
      return;
    }
    if (!go) {
      eng::GameObject* parent = target->Type == EditObjectState::Kind::LevelObject
                                    ? objectsRoot_.Get()
                                    : trackObject_.Get();
      if (!parent) return;
      go = parent->CreateChild(target->Name);
      if (target->Type == EditObjectState::Kind::Curve) go->AddComponent<RacetrackCurve>();
      if (target->Type == EditObjectState::Kind::LevelObject) go->AddComponent<LevelEditObject>();
      // The new object takes over the old id, so other steps that refer to that id find it.
      objects_[c.Id] = go;
      ids_[go->GetInstanceId()] = c.Id;
    }
    go->name = target->Name;
    if (auto* t = go->GetComponent<Racetrack>()) static_cast<RacetrackSettings&>(*t) = target->Track;
    if (auto* cv = go->GetComponent<RacetrackCurve>())
      static_cast<RacetrackCurveSettings&>(*cv) = target->Curve;
    if (auto* o = go->GetComponent<LevelEditObject>()) {
      o->Desc = target->Object;
      ShowMarker(*go);
    }
    placed.emplace_back(target->Sibling, go);
  };
  // Undo runs from the last change to the first, so a later change is taken back before the ones
  // it was built on.
  if (forward)
    std::for_each(changes.begin(), changes.end(), apply);
  else
    std::for_each(changes.rbegin(), changes.rend(), apply);
  // Lowest positions first, so each lands where it stood.
  std::sort(placed.begin(), placed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Objects made again are added at the end. If B and D were deleted from A, B, C, D, the list is
  // A, C and the two new ones; B goes to 1, then D to 3, and the file order is back.
  for (auto& [sibling, go] : placed) go->transform()->SetSiblingIndex(sibling);
  // The settings were written straight into the components, so the path worked out from the old
  // values has to be dropped by hand.
  if (Racetrack* t = Track()) t->InvalidatePath();
}

bool LevelEditor::Undo() {
  if (!CanUndo()) {
    message_ = "nothing to undo";
    return false;
  }
  // With five steps and two undone, this is index 2, the latest step still in force. Redo then
  // takes index 5 - 3 = 2, the same step.
  const EditStep& step = steps_[steps_.size() - 1 - undone_];
  ApplyStates(step.Changes, false);
  eng::json::Document::Parse(step.TextBefore, doc_);
  ++undone_;
  // Read from the scene after ApplyStates, so it matches the text just put into doc_. In the other
  // order the next edit would be compared with the content before the undo.
  baseline_ = ContentJson();
  Rebuild();
  // Rebuild has just set message_ to the builder's report, and the step's name is put in front of
  // it.
  message_ = "undo " + step.What + ": " + message_;
  return true;
}

bool LevelEditor::Redo() {
  if (!CanRedo()) {
    message_ = "nothing to redo";
    return false;
  }
  const EditStep& step = steps_[steps_.size() - undone_];
  ApplyStates(step.Changes, true);
  eng::json::Document::Parse(step.TextAfter, doc_);
  --undone_;
  baseline_ = ContentJson();
  Rebuild();
  message_ = "redo " + step.What + ": " + message_;
  return true;
}

// [SECTION] rebuilding

bool LevelEditor::Rebuild() {
  Racetrack* track = Track();
  if (!track) return false;
  const bool ok = RacetrackBuilder::Update(*track);
  // Cleared first, so the counts are zero when the update fails or its message does not have the
  // expected form.
  counts_ = {};
  if (ok) {
    message_ = track->LastUpdateMsg;
    // The counts are read out of the message's wording: "12 template copies created, 40
    // unmodified, 3 spaced items only" gives 12, 40 and 3. A change to that wording in the builder
    // has to be made here too.
    std::sscanf(message_.c_str(), "%d template copies created, %d unmodified, %d spaced items only",
                &counts_.Created, &counts_.Kept, &counts_.SpacedOnly);
  } else {
    message_ = "the road cannot be built (see the log)";
  }
  RacetrackBuilder::CalculateRuntimeInfo(*track);
  PlaceObjects();
  // Called last, when the counts and the markers' places are up to date.
  if (OnChanged) OnChanged();
  return ok;
}

eng::GameObject* LevelEditor::MakeMarker(const std::string& name, const LevelObjectDesc& desc) {
  eng::GameObject* marker = objectsRoot_->CreateChild(name);
  // Has to come before ShowMarker, which reads the description from this component.
  marker->AddComponent<LevelEditObject>(desc);
  ShowMarker(*marker);
  return marker;
}

void LevelEditor::ShowMarker(eng::GameObject& marker) {
  using namespace level_parts;
  // Walks a copy of the list, because destroying a child changes the list itself.
  for (eng::Transform* child : std::vector<eng::Transform*>(marker.transform()->children()))
    eng::DestroyImmediate(child->gameObject());
  const LevelObjectDesc& d = marker.GetComponent<LevelEditObject>()->Desc;
  struct Look {
    eng::Color color;
    eng::Vector3 size;
  };
  Look look{{1, 0.78f, 0.15f, 1}, {0.9f, 0.9f, 0.2f}};
  switch (d.Type) {
    case LevelObjectType::Coins:
      // As long as the row: 5 coins 3 apart span 3 * (5 - 1) = 12. A single coin would give 0, so
      // the length is held at 0.2 or more.
      look = {{1, 0.78f, 0.15f, 1}, {0.9f, 0.9f, std::max(0.2f, d.Spacing * (d.Count - 1))}};
      break;
    case LevelObjectType::RevivePoint:
      look = {{0.2f, 0.9f, 0.3f, 1}, {8, 0.1f, 0.5f}};
      break;
    case LevelObjectType::PlatformFast:
      look = {{0.15f, 0.6f, 1, 1}, {6, 0.08f, 4}};
      break;
    case LevelObjectType::PlatformBounce:
      look = {{1, 0.55f, 0.1f, 1}, {6, 0.08f, 4}};
      break;
    case LevelObjectType::Obs:
      look = {{0.95f, 0.3f, 0.1f, 1}, d.Size};
      break;
    case LevelObjectType::FinishBlast:
      look = {{0.9f, 0.4f, 1, 1}, {8, 4, 0.3f}};
      break;
    case LevelObjectType::Finish:
      look = {{1, 1, 1, 1}, {8, 4, 0.5f}};
      break;
  }
  // One material per type, shared by its markers. This works because the colour depends on the
  // type alone.
  static std::unordered_map<int, std::shared_ptr<eng::Material>> materials;
  auto& material = materials[static_cast<int>(d.Type)];
  if (!material) material = MakeMaterial("EditMarker", look.color, "", 1, 0, look.color * 0.4f);
  // A row of coins starts at its marker and runs forward, so its box is moved on by half its
  // length. The others are centred on the marker.
  const float along = d.Type == LevelObjectType::Coins ? look.size.z / 2 : 0;
  Show(marker.CreateChild("Look"),
       BoxMesh("EditMarker", look.size, eng::Vector3(0, look.size.y / 2, along)), {material})
      ->castShadows = false;
}

void LevelEditor::PlaceObjects() {
  Racetrack* track = Track();
  if (!track) return;
  const std::shared_ptr<const RacetrackPath> path = track->Path();
  for (LevelEditObject* o : Objects()) {
    // Coins float at the height in their description; other markers sit just above the road
    // surface.
    const float height = o->Desc.Type == LevelObjectType::Coins ? o->Desc.Height : 0.05f;
    RoadPose pose = PoseOnRoad(*path, o->Desc.Distance, o->Desc.Offset, height);
    o->transform()->SetPositionAndRotation(pose.Position, pose.Rotation);
  }
}

// [SECTION] saving

bool LevelEditor::Save() {
  const std::string text = Text();
  LevelDesc check;
  eng::json::Error e;
  // Checked before a file is touched, so a text that would not open again cannot replace one that
  // does.
  if (!LevelFile::Parse(text, check, &e)) {
    e.File = path_;
    message_ = "not saved: " + e.Message();
    return false;
  }
  // A name beside the file, unique to this save, on the same file system so the rename is
  // atomic.
  std::random_device rd;
  const std::string tmp = path_ + ".saving-" + std::to_string(rd() % 1000000);
  {
    // Binary mode keeps line ends as they are in the text, and the block closes the stream before
    // the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the test, so that a write error still waiting in the buffer shows up in the
    // stream's state.
    out.flush();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      message_ = "not saved: cannot write " + tmp;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path_, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    message_ = "not saved: cannot replace " + path_ + ": " + ec.message();
    return false;
  }
  // Set after the rename has succeeded, so Modified() stays true when saving fails.
  savedText_ = text;
  message_ = "saved " + path_;
  return true;
}

}  // namespace game
