// The event trace: one JSON object per line with "frame", "t" (game seconds) and "type".
// Tests read it to follow a run; listeners see every event even without a file.
//
//   eng::Trace::Emit("car_spawned", {{"id", id}});
//   eng::Trace::Emit("revive", {{"position", eng::Trace::Json::array({p.x, p.y, p.z})}});
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

namespace Trace {
struct Field;

/// A JSON value for event fields: null, bool, integer, float, string, array, or object with
/// members in the order they were added. Implicit from the plain types, so a call site writes
/// its fields as braces; the file text comes from the JSON writer in trace.cpp.
class Json {
 public:
  enum class Kind : unsigned char { Null, Bool, Int, Uint, Float, String, Array, Object };

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : _kind(Kind::Bool), _bool(b) {}
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Json(T v) {
    if constexpr (std::is_signed_v<T>) {
      _kind = Kind::Int;
      _int = v;
    } else {
      _kind = Kind::Uint;
      _uint = v;
    }
  }
  template <class T>
  requires std::is_enum_v<T> Json(T v) : Json(static_cast<std::underlying_type_t<T>>(v)) {}
  template <class T>
  requires std::is_floating_point_v<T> Json(T v)
      : _kind(Kind::Float), _float(static_cast<double>(v)) {}
  Json(const char* s) : _kind(Kind::String), _string(s ? s : "") {}
  Json(std::string_view s) : _kind(Kind::String), _string(s) {}
  Json(std::string s) : _kind(Kind::String), _string(std::move(s)) {}
  /// An object: {{"key", value}, ...}.
  Json(std::initializer_list<Field> members);
  /// Any document type with a dump() to JSON text (a parsed settings document, say): read
  /// back from that text, so this header needs no JSON library.
  template <class J>
  requires requires(const J& j) {
    { j.dump() } -> std::convertible_to<std::string>;
  }
  Json(const J& document) : Json(Parse(document.dump())) {}

  static Json array(std::initializer_list<Json> items = {});
  static Json object();
  /// The value of JSON text; null when the text is not one JSON value.
  static Json Parse(std::string_view text);

  Kind GetKind() const { return _kind; }
  bool IsNull() const { return _kind == Kind::Null; }
  /// The member `key`, added as null when absent (a null value becomes an empty object).
  Json& operator[](std::string_view key);
  /// The member `key`, or a null value when absent or when this is not an object.
  const Json& operator[](std::string_view key) const;
  /// Members of an object, in order (empty otherwise).
  const std::vector<Field>& Members() const { return _members; }
  /// Items of an array (empty otherwise).
  const std::vector<Json>& Items() const { return _items; }
  /// Adds an item to an array (a null value becomes an empty array first).
  Json& Append(Json item);
  bool AsBool() const { return _bool; }
  std::int64_t AsInt() const;
  std::uint64_t AsUint() const;
  double AsFloat() const;
  const std::string& AsString() const { return _string; }
  /// Compact JSON text, as written to the trace file.
  std::string Dump() const;

  /// Numbers compare by value whatever their kind; other kinds must match.
  friend bool operator==(const Json& a, const Json& b);
  friend std::ostream& operator<<(std::ostream& out, const Json& value);

 private:
  Kind _kind = Kind::Null;
  bool _bool = false;
  std::int64_t _int = 0;
  std::uint64_t _uint = 0;
  double _float = 0;
  std::string _string;
  std::vector<Json> _items;
  std::vector<Field> _members;
};

/// One member of an event: a key and its value.
struct Field {
  Field(std::string k, Json v) : key(std::move(k)), value(std::move(v)) {}
  std::string key;
  Json value;
};

/// Starts writing to `path` (truncates). Returns false, with the reason in `error`, on failure.
bool Open(const std::string& path, std::string* error = nullptr);
void Close();
bool IsOpen();
/// The first failure to write the file (a full disk), from Emit or Close; empty while every
/// line landed. Cleared by Open.
const std::string& WriteError();
/// Writes {"frame", "t", "type", ...fields}; `fields` is an object (or null for none).
/// Flushed per line so a killed run keeps its trace.
void Emit(std::string_view type, const Json& fields = Json::object());

using Listener = std::function<void(const Json& event)>;
int AddListener(Listener listener);
void RemoveListener(int token);
}  // namespace Trace

/// Records every trace event while it lives (for tests).
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  const std::vector<Trace::Json>& Events() const { return _events; }
  /// Events of one type, in order.
  std::vector<Trace::Json> OfType(std::string_view type) const;
  int Count(std::string_view type) const { return static_cast<int>(OfType(type).size()); }
  void Clear() { _events.clear(); }

 private:
  std::vector<Trace::Json> _events;
  int _token;
};

}  // namespace eng
