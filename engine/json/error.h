// Why a piece of content (a file, a stored record, a JSON value) could not be read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace eng::json {

struct Error {
  std::string File;    // the file or record read; empty when read from text or a value
  std::string Member;  // member path such as "Curves[2].Angles[1]"; empty for the whole
  std::string Reason;  // "expected an integer, got a string", "unexpected end of input"
  std::optional<std::size_t> Position =
      std::nullopt;  // 0-based byte offset into the text, when known

  /// One line: "FILE: at byte 17 (member CarData.Owners[2]): expected an integer, got a
  /// string", or without a position "FILE: Curves[2].Type: unknown member".
  std::string Message() const;
};

}  // namespace eng::json
