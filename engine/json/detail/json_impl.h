// Template bodies of engine/json/json.h. Not for direct use.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng::json::detail {

// Converts C++ values to Json and back, choosing a branch at compile time from the static type.
// ToValue and FromValue recurse through vectors, optionals and reflected structs until they reach
// a scalar or a Json. On the way in, a ReadContext travels along and holds the path to the value
// being converted; the first failure freezes that path with its reason. The public templates at
// the end turn these into an Error, and move the result into the caller's object only on success.
struct PathSegment {
  std::string Key;        // member name, when !IsIndex
  std::size_t Index = 0;  // array index, when IsIndex
  bool IsIndex = false;
};
using Path = std::vector<PathSegment>;

std::string PathText(const Path& path);
/// Byte offset of the value at `path` in valid JSON text (the last one if a key repeats), else 0.
std::size_t LocateValue(std::string_view text, const Path& path);
Json FloatToJson(float value);
std::string Dump(const Json& value);
/// "a string", "an integer", ... for messages.
const char* KindOf(const Json& value);

// Current works as a stack: a segment is pushed before descending and popped only after the child
// succeeds. Once Failed is set, the context is finished and must not be reused.
struct ReadContext {
  Path Current;
  Path FailedAt;
  std::string Reason;
  bool Failed = false;

  bool Fail(std::string reason) {
    Failed = true;
    FailedAt = Current;
    Reason = std::move(reason);
    return false;
  }
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
// Depends on a template parameter so that the static_assert fires only when an unsupported type is
// instantiated.
template <class>
inline constexpr bool kUnsupported = false;

template <class T>
Json ToValue(const T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                std::is_same_v<T, Json>) {
    return Json(value);
  } else if constexpr (std::is_integral_v<T>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatToJson(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return Json(static_cast<double>(value));
  } else if constexpr (IsVector<T>::value) {
    Json array = Json::array();
    for (const auto& item : value) array.push_back(ToValue(item));
    return array;
  } else if constexpr (IsOptional<T>::value) {
    return value ? ToValue(*value) : Json(nullptr);
  } else if constexpr (Reflected<T>) {
    Json object = Json::object();
    // The key is the field's spelling in ENG_REFLECT, and the ordered Json keeps the visiting
    // order.
    EngReflectFields(value,
                     [&](const char* name, const auto& field) { object[name] = ToValue(field); });
    return object;
  } else {
    static_assert(kUnsupported<T>, "eng::json: field type not supported (add ENG_REFLECT?)");
  }
}

template <class T>
bool FromValue(const Json& j, T& out, ReadContext& ctx) {
  if constexpr (std::is_same_v<T, Json>) {
    out = j;
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    // This branch must precede the integral one: is_integral_v<bool> is true, and std::in_range
    // does not accept bool.
    if (!j.is_boolean()) return ctx.Fail(std::string("expected true or false, got ") + KindOf(j));
    out = j.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    // Holds for signed and unsigned storage alike, but 3.0 is stored as a float and is refused.
    if (!j.is_number_integer())
      return ctx.Fail(std::string("expected an integer, got ") + KindOf(j));
    // Reads through the stored signedness, since a value above INT64_MAX would wrap as int64_t.
    // in_range compares by value, so 300 fails for uint8_t and -1 for any unsigned type.
    bool fits = j.is_number_unsigned() ? std::in_range<T>(j.get<std::uint64_t>())
                                       : std::in_range<T>(j.get<std::int64_t>());
    if (!fits)
      return ctx.Fail(Dump(j) + " is out of range for a " + std::to_string(sizeof(T) * 8) +
                      "-bit integer");
    out = j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>())
                                 : static_cast<T>(j.get<std::int64_t>());
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return ctx.Fail(std::string("expected a number, got ") + KindOf(j));
    double d = j.get<double>();
    // Past FLT_MAX plus half its spacing a double no longer rounds to a finite float.
    if (std::is_same_v<T, float> && std::fabs(d) >= double(FLT_MAX) + std::ldexp(1.0, 103))
      return ctx.Fail(Dump(j) + " is out of range for a float");
    // The bound is the tie between FLT_MAX and 2^128, which rounds to infinity, hence >=. So
    // 3.4028235e38 passes, though slightly above FLT_MAX, and 1e39 fails.
    out = static_cast<T>(d);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return ctx.Fail(std::string("expected a string, got ") + KindOf(j));
    out = j.get<std::string>();
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return ctx.Fail(std::string("expected an array, got ") + KindOf(j));
    T items;
    items.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      ctx.Current.push_back({{}, i, true});
      // Elements start from defaults, not from the old element at this index: the array replaces
      // the vector whole.
      typename T::value_type item{};
      if (!FromValue(j[i], item, ctx)) return false;
      ctx.Current.pop_back();
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    // Seeded from the present value, so members missing from the JSON keep what the optional
    // already held.
    typename T::value_type item = out ? *out : typename T::value_type{};
    if (!FromValue(j, item, ctx)) return false;
    out = std::move(item);
    return true;
  } else if constexpr (Reflected<T>) {
    if (!j.is_object()) return ctx.Fail(std::string("expected an object, got ") + KindOf(j));
    EngReflectFields(out, [&](const char* name, auto& field) {
      // The field walk cannot be stopped early, so later fields are skipped here and the first
      // error survives.
      if (ctx.Failed) return;
      auto it = j.find(name);
      if (it == j.end()) return;
      ctx.Current.push_back({name, 0, false});
      if (FromValue(*it, field, ctx)) ctx.Current.pop_back();
    });
    return !ctx.Failed;
  } else {
    static_assert(kUnsupported<T>, "eng::json: field type not supported (add ENG_REFLECT?)");
  }
}

}  // namespace eng::json::detail

namespace eng::json {

template <class T>
Json ToJson(const T& value) {
  return detail::ToValue(value);
}

template <class T>
std::string Write(const T& value) {
  return detail::Dump(detail::ToValue(value));
}

template <class T>
bool FromJson(const Json& value, T& out, Error* error) {
  detail::ReadContext ctx;
  // A copy, not a fresh T, so that missing members keep the caller's values.
  T result = out;
  if (!detail::FromValue(value, result, ctx)) {
    // error->File is read into the temporary before the assignment overwrites *error.
    if (error) *error = Error{error->File, detail::PathText(ctx.FailedAt), ctx.Reason, std::nullopt};
    return false;
  }
  out = std::move(result);
  return true;
}

template <class T>
bool Read(std::string_view text, T& out, Error* error) {
  Json parsed;
  if (!Parse(text, parsed, error)) return false;
  detail::ReadContext ctx;
  T result = out;
  if (!detail::FromValue(parsed, result, ctx)) {
    // Text is walked again only when an error is wanted. For {"Id":"x"} and an integer Id, the
    // path is Id and the offset 6.
    if (error)
      *error = Error{error->File, detail::PathText(ctx.FailedAt), ctx.Reason,
                     detail::LocateValue(text, ctx.FailedAt)};
    return false;
  }
  out = std::move(result);
  return true;
}

}  // namespace eng::json
