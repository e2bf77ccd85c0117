// JSON for plain records: declare a struct's fields once and write or read it as JSON text.
//
//   struct CarData { int Id = 0; bool IsUnlock = false; std::vector<WatchAds> Ads; };
//   ENG_REFLECT(CarData, Id, IsUnlock, Ads);           // same namespace as the struct
//   std::string text = eng::json::Write(car);          // {"Id":3,"IsUnlock":true,"Ads":[]}
//   eng::json::Error error;
//   if (!eng::json::Read(text, car, &error)) Log::Error(error.Message());
//
// Field types: bool, integers, float, double, std::string, reflected structs, std::vector and
// std::optional of these (an empty optional is null), and nlohmann::ordered_json itself.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/json/detail/reflect.h"

namespace eng::json {

using Json = nlohmann::ordered_json;

/// Why text or a JSON value could not be read.
struct Error {
  std::size_t Position = 0;  // 0-based byte offset into the text; 0 when read from a Json value
  std::string Path;          // member path such as "CarData.AdsList[1].Id"; empty for the root
  std::string Reason;        // "expected an integer, got a string", "unexpected end of input"
  /// One line: "at byte 17 (member CarData.Owners[2]): expected an integer, got a string".
  std::string Message() const;
};

/// Compact text: fields by name in declaration order, floats in their shortest round-trip form.
/// A non-finite float is written as null. Invalid UTF-8 in strings becomes U+FFFD.
template <class T>
std::string Write(const T& value);

/// Reads `text` into `out`: members in any order, unknown members ignored, missing members left
/// as they are in `out`. Fails on text that is not one JSON value, and on a member of the wrong
/// type or out of range; `out` is then untouched and `error`, if given, says where and why.
template <class T>
bool Read(std::string_view text, T& out, Error* error = nullptr);

/// The same conversions on an ordered_json value, for callers that nest records in documents.
template <class T>
Json ToJson(const T& value);
template <class T>
bool FromJson(const Json& value, T& out, Error* error = nullptr);

/// Parses text into a value; on failure `error` holds the byte position, the member path at that
/// point and the parser's reason.
bool Parse(std::string_view text, Json& out, Error* error = nullptr);

}  // namespace eng::json

/// Declares the public fields of `Type`, in declaration order, after the struct and in its
/// namespace: ENG_REFLECT(CarConfig, Id, Gold, NumberAds, LevelRequire);
#define ENG_REFLECT(Type, ...)                                       \
  template <class EngVisit>                                          \
  inline void EngReflectFields(const Type& self, EngVisit&& visit) { \
    ENG_DETAIL_FOR_EACH(ENG_DETAIL_VISIT_FIELD, __VA_ARGS__)         \
  }                                                                  \
  template <class EngVisit>                                          \
  inline void EngReflectFields(Type& self, EngVisit&& visit) {       \
    ENG_DETAIL_FOR_EACH(ENG_DETAIL_VISIT_FIELD, __VA_ARGS__)         \
  }                                                                  \
  static_assert(true, "")

#include "engine/json/detail/json_impl.h"
