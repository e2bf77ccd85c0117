// The game's facade over the JSON serializer (engine/json): records declared with ENG_REFLECT
// to and from text, and JSON text resources.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/json/json.h"

namespace game {

class JsonUtils {
 public:
  /// Compact JSON of the record's fields, in declaration order.
  template <class T>
  static std::string ExportDataString(const T& inputDataObj) {
    return eng::json::Write(inputDataObj);
  }

  /// A new record read from `json`; none when the text cannot be read (quiet: `error` says
  /// where and why, and the caller logs it with its own context).
  template <class T>
  static std::optional<T> ParserDataFromJsonString(std::string_view json,
                                                   eng::json::Error* error = nullptr) {
    T out{};
    if (!eng::json::Read(json, out, error)) return std::nullopt;
    return out;
  }

  /// Reads the text resource `fromFileTxt` (see ParserContentDataToText) as JSON into a new
  /// record; none, after one log error naming the resource, when it is missing or unreadable.
  template <class T>
  static std::optional<T> ParserDataFromTxtFile(const std::string& fromFileTxt) {
    std::optional<std::string> text = ParserContentDataToText(fromFileTxt);
    if (!text) return std::nullopt;
    eng::json::Error error;
    std::optional<T> out = ParserDataFromJsonString<T>(*text, &error);
    if (!out) eng::Log::Error("text resource " + fromFileTxt + ": " + error.Message());
    return out;
  }

  /// The content of the text resource `txtFile`: the file of that name under eng::ContentDir(), or
  /// with ".json" or ".txt" appended. None, after one log error, when there is none.
  static std::optional<std::string> ParserContentDataToText(const std::string& txtFile);
};

}  // namespace game
