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
//
// Every reader of content goes through Parse (or ReadFile), so each one refuses text nested
// deeper than kMaxDepth and numbers too large for a double with the same one-line error.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/json/error.h"
#include "engine/json/reflect.h"

namespace eng::json {

using Json = nlohmann::ordered_json;

/// Objects and arrays nested deeper than this are refused: recursive code (merging, writing,
/// reading records) must never meet a depth that overflows the stack.
inline constexpr std::size_t kMaxDepth = 256;

/// Compact text: fields by name in declaration order, floats in their shortest round-trip form.
/// A non-finite float is written as null. Invalid UTF-8 in strings becomes U+FFFD.
template <class T>
std::string Write(const T& value);

/// Reads `text` into `out`: members in any order, unknown members ignored, missing members left
/// as they are in `out`. Fails on text that is not one JSON value, and on a member of the wrong
/// type or out of range; `out` is then untouched and `error`, if given, says where and why
/// (its File is kept).
template <class T>
bool Read(std::string_view text, T& out, Error* error = nullptr);

/// The same conversions on an ordered_json value, for callers that nest records in documents.
template <class T>
Json ToJson(const T& value);
template <class T>
bool FromJson(const Json& value, T& out, Error* error = nullptr);

/// Parses text into a value; on failure `error` holds the byte position, the member path at that
/// point and the reason (the parser's, a number too large for a double, or nesting past
/// kMaxDepth). `error->File` is left as it was.
bool Parse(std::string_view text, Json& out, Error* error = nullptr);

/// The whole content of the file at `path`; on failure `error` names the file and says why
/// ("cannot open: No such file or directory", "cannot open: is a directory", "cannot read").
bool ReadFile(const std::string& path, std::string& out, Error* error = nullptr);
/// ReadFile, then Parse; every error names the file.
bool ParseFile(const std::string& path, Json& out, Error* error = nullptr);

}  // namespace eng::json

#include "engine/json/detail/json_impl.h"
