// The event trace (trace.h): its JSON values, their text form, the file and its listeners.
//
// clang-format off
// Index of this file:
// [SECTION] values
// [SECTION] text form
// [SECTION] trace file and listeners
// [SECTION] capture
// clang-format on
#include "engine/core/trace.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/time.h"

namespace eng {

namespace Trace {

// [SECTION] values

namespace {
bool IsNumber(Json::Kind k) {
  return k == Json::Kind::Int || k == Json::Kind::Uint || k == Json::Kind::Float;
}
// One shared value, so the const lookup can return a reference for a missing key. Chained reads
// such as e["a"]["b"] then end in null instead of failing.
const Json& Null() {
  static const Json null;
  return null;
}
}  // namespace

Json::Json(std::initializer_list<Field> members) : _kind(Kind::Object) {
  // The first of two equal keys wins, as in a JSON document built from braces.
  for (const Field& f : members)
    if (std::none_of(_members.begin(), _members.end(),
                     [&](const Field& m) { return m.key == f.key; }))
      _members.push_back(f);
}

Json Json::array(std::initializer_list<Json> items) {
  Json j;
  j._kind = Kind::Array;
  j._items.assign(items.begin(), items.end());
  return j;
}

Json Json::object() {
  Json j;
  j._kind = Kind::Object;
  return j;
}

Json& Json::operator[](std::string_view key) {
  if (_kind == Kind::Null) _kind = Kind::Object;
  for (Field& f : _members)
    if (f.key == key) return f.value;
  // Members sit in a vector, so adding a key may move them and invalidate references returned
  // earlier.
  _members.emplace_back(std::string(key), Json());
  return _members.back().value;
}

const Json& Json::operator[](std::string_view key) const {
  for (const Field& f : _members)
    if (f.key == key) return f.value;
  return Null();
}

Json& Json::Append(Json item) {
  if (_kind == Kind::Null) _kind = Kind::Array;
  _items.push_back(std::move(item));
  return _items.back();
}

// Converts from whichever number field the kind uses; a float loses its fraction, so 2.9 gives 2.
// Kinds that are not numbers fall through to _int, which stays 0 for them.
std::int64_t Json::AsInt() const {
  if (_kind == Kind::Uint) return static_cast<std::int64_t>(_uint);
  if (_kind == Kind::Float) return static_cast<std::int64_t>(_float);
  return _int;
}
std::uint64_t Json::AsUint() const {
  if (_kind == Kind::Int) return static_cast<std::uint64_t>(_int);
  if (_kind == Kind::Float) return static_cast<std::uint64_t>(_float);
  return _uint;
}
double Json::AsFloat() const {
  if (_kind == Kind::Int) return static_cast<double>(_int);
  if (_kind == Kind::Uint) return static_cast<double>(_uint);
  return _float;
}

bool operator==(const Json& a, const Json& b) {
  using Kind = Json::Kind;
  if (IsNumber(a._kind) && IsNumber(b._kind)) {
    // With a float on either side both are compared as doubles, so 1 equals 1.0.
    if (a._kind == Kind::Float || b._kind == Kind::Float) return a.AsFloat() == b.AsFloat();
    if (a._kind == b._kind) return a._kind == Kind::Int ? a._int == b._int : a._uint == b._uint;
    const Json& s = a._kind == Kind::Int ? a : b;  // one signed, one unsigned
    const Json& u = a._kind == Kind::Int ? b : a;
    // The sign test comes first because casting -1 to unsigned gives 18446744073709551615, which
    // would then equal that unsigned value.
    return s._int >= 0 && static_cast<std::uint64_t>(s._int) == u._uint;
  }
  if (a._kind != b._kind) return false;
  switch (a._kind) {
    case Kind::Bool:
      return a._bool == b._bool;
    case Kind::String:
      return a._string == b._string;
    case Kind::Array:
      return a._items == b._items;
    case Kind::Object:
      // Member order counts: {a, b} differs from {b, a}. Passing both end iterators makes objects
      // of different length unequal without reading past the shorter one.
      return std::equal(
          a._members.begin(), a._members.end(), b._members.begin(), b._members.end(),
          [](const Field& x, const Field& y) { return x.key == y.key && x.value == y.value; });
    // Only two nulls get here, since numbers were settled above and the kinds match.
    default:
      return true;
  }
}

std::ostream& operator<<(std::ostream& out, const Json& value) {
  return out << value.Dump();
}

// [SECTION] text form

namespace {
using Document = nlohmann::ordered_json;

// Copies the value recursively into the library's ordered document, which keeps members in
// insertion order, so trace lines list their keys as they were added.
Document ToDocument(const Json& v) {
  using Kind = Json::Kind;
  switch (v.GetKind()) {
    case Kind::Null:
      return nullptr;
    case Kind::Bool:
      return v.AsBool();
    case Kind::Int:
      return v.AsInt();
    case Kind::Uint:
      return v.AsUint();
    case Kind::Float:
      return v.AsFloat();
    case Kind::String:
      return v.AsString();
    case Kind::Array: {
      Document d = Document::array();
      for (const Json& item : v.Items()) d.push_back(ToDocument(item));
      return d;
    }
    case Kind::Object: {
      Document d = Document::object();
      for (const Field& f : v.Members()) d[f.key] = ToDocument(f.value);
      return d;
    }
  }
  return nullptr;
}

Json FromDocument(const Document& d) {
  if (d.is_boolean()) return d.get<bool>();
  // Must come before the integer test, which the library also answers with true for unsigned
  // numbers. Non-negative integers in parsed text therefore come back as Uint, yet still equal an
  // Int of the same value.
  if (d.is_number_unsigned()) return d.get<std::uint64_t>();
  if (d.is_number_integer()) return d.get<std::int64_t>();
  if (d.is_number_float()) return d.get<double>();
  if (d.is_string()) return d.get<std::string>();
  if (d.is_array()) {
    Json out = Json::array();
    for (const Document& item : d) out.Append(FromDocument(item));
    return out;
  }
  if (d.is_object()) {
    Json out = Json::object();
    for (auto it = d.begin(); it != d.end(); ++it) out[it.key()] = FromDocument(it.value());
    return out;
  }
  return {};
}

std::string Text(const Document& d) {
  // Indent -1 keeps the text on one line, which the one-event-per-line file relies on. The replace
  // handler swaps invalid UTF-8 for the replacement character, where the default would throw.
  return d.dump(-1, ' ', false, Document::error_handler_t::replace);
}
}  // namespace

Json Json::Parse(std::string_view text) {
  // The false turns exceptions off, so bad text yields a discarded document and then null. A
  // caller cannot tell that apart from the valid text "null".
  Document d = Document::parse(text, nullptr, false);
  return d.is_discarded() ? Json() : FromDocument(d);
}

std::string Json::Dump() const {
  return Text(ToDocument(*this));
}

// [SECTION] trace file and listeners

namespace {
struct TraceState {
  std::FILE* file = nullptr;
  std::string path;
  std::string writeError;
  CallbackList<const Json&> listeners;
};
TraceState& State() {
  static TraceState s;
  return s;
}
}  // namespace

bool Open(const std::string& path, std::string* error) {
  // Closing comes before the error is cleared, so a failure to close the previous file is not
  // reported against the new one.
  Close();
  State().writeError.clear();
  State().path = path;
  State().file = std::fopen(path.c_str(), "w");
  if (!State().file && error)
    *error = "cannot write event trace " + path + ": " + std::strerror(errno);
  return State().file != nullptr;
}
void Close() {
  TraceState& s = State();
  // The fclose call precedes the writeError test, so the file is closed even if an error is
  // already recorded; only the first message is kept.
  if (s.file && std::fclose(s.file) != 0 && s.writeError.empty())
    s.writeError = "cannot write event trace " + s.path + ": " + std::strerror(errno);
  s.file = nullptr;
}
bool IsOpen() { return State().file != nullptr; }
const std::string& WriteError() { return State().writeError; }

void Emit(std::string_view type, const Json& fields) {
  TraceState& s = State();
  // With neither a file nor a listener no event is built, so an unused trace costs little more
  // than making the fields.
  if (!s.file && s.listeners.Empty()) return;
  Json e = Json::object();
  e["frame"] = Time::frameCount();
  // During a fixed step this is the physics clock, because Time::time switches to it.
  e["t"] = Time::time();
  e["type"] = std::string(type);
  // Goes through the key lookup, so a field named "frame", "t" or "type" replaces the standard
  // value in its place instead of adding a duplicate key.
  for (const Field& f : fields.Members()) e[f.key] = f.value;
  if (s.file) {
    std::string line = e.Dump();
    line += '\n';
    bool written = std::fwrite(line.data(), 1, line.size(), s.file) == line.size();
    // The flush is tested first so that it runs even after a short write. As in Close, a later
    // failure does not replace the first message.
    if ((std::fflush(s.file) != 0 || !written) && s.writeError.empty())
      s.writeError = "cannot write event trace " + s.path + ": " + std::strerror(errno);
  }
  // Listeners get the event even when writing it to the file failed.
  s.listeners.Call(e);
}

int AddListener(Listener listener) {
  return State().listeners.Add(std::move(listener));
}
void RemoveListener(int token) {
  State().listeners.Remove(token);
}
}  // namespace Trace

// [SECTION] capture

TraceCapture::TraceCapture() {
  // The listener captures this, so the object must stay at its address and unregister in its
  // destructor; that is why copying is deleted.
  _token = Trace::AddListener([this](const Trace::Json& e) { _events.push_back(e); });
}
TraceCapture::~TraceCapture() {
  Trace::RemoveListener(_token);
}
std::vector<Trace::Json> TraceCapture::OfType(std::string_view type) const {
  std::vector<Trace::Json> out;
  for (auto& e : _events)
    if (e["type"] == type) out.push_back(e);
  return out;
}

}  // namespace eng
