// Parsing and writing JSON (json.h), with the position and member of every error.
//
// clang-format off
// Index of this file:
// [SECTION] value positions
// [SECTION] errors and nesting
// [SECTION] parsing and files
// [SECTION] paths, floats and dumps
// clang-format on
#include "engine/json/json.h"

#include <cstdio>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace eng::json {

// [SECTION] value positions

namespace {

// Walks JSON text that is valid up to `limit`, calling onValue(offset, frames) at the first byte
// of every value. The parser has no positions for values, so we find them here.
struct Frame {
  bool IsObject = false;
  bool HasKey = false;  // objects: a key was read and its value not yet ended by ','
  std::string Key;
  std::size_t Index = 0;  // arrays: index of the current element
};

std::string DecodeKey(std::string_view quoted) {
  Json key = Json::parse(quoted.begin(), quoted.end(), nullptr, false);
  if (key.is_string()) return key.get<std::string>();
  return std::string(quoted.substr(1, quoted.size() - 2));
}

template <class OnValue>
void Scan(std::string_view text, std::size_t limit, std::vector<Frame>& frames, OnValue&& onValue) {
  std::size_t i = 0;
  limit = std::min(limit, text.size());
  while (i < limit) {
    char c = text[i];
    if (c == '{' || c == '[') {
      onValue(i, frames);
      frames.push_back({c == '{', false, {}, 0});
      ++i;
    } else if (c == '}' || c == ']') {
      if (!frames.empty()) frames.pop_back();
      ++i;
    } else if (c == ',') {
      if (!frames.empty()) {
        Frame& top = frames.back();
        if (top.IsObject)
          top.HasKey = false;
        else
          ++top.Index;
      }
      ++i;
    } else if (c == '"') {
      std::size_t start = i++;
      while (i < limit && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      if (i >= limit) return;
      ++i;
      if (!frames.empty() && frames.back().IsObject && !frames.back().HasKey) {
        frames.back().HasKey = true;
        frames.back().Key = DecodeKey(text.substr(start, i - start));
      } else {
        onValue(start, frames);
      }
    } else if (std::strchr(" \t\r\n:", c)) {
      ++i;
    } else {
      onValue(i, frames);
      while (i < limit && !std::strchr(",]} \t\r\n", text[i])) ++i;
    }
  }
}

detail::Path PathOf(const std::vector<Frame>& frames) {
  detail::Path path;
  for (const Frame& f : frames) {
    if (f.IsObject && f.HasKey) path.push_back({f.Key, 0, false});
    if (!f.IsObject) path.push_back({{}, f.Index, true});
  }
  return path;
}

bool SamePath(const std::vector<Frame>& frames, const detail::Path& path) {
  std::size_t n = 0;
  for (const Frame& f : frames) {
    if (f.IsObject && !f.HasKey) return false;  // between members: not a member value
    if (n >= path.size()) return false;
    const detail::PathSegment& s = path[n++];
    if (f.IsObject ? (s.IsIndex || s.Key != f.Key) : (!s.IsIndex || s.Index != f.Index))
      return false;
  }
  return n == path.size();
}

// [SECTION] errors and nesting

// "[json.exception.parse_error.101] parse error at line 1, column 6: syntax error ..." -> the
// part after the library's tag; the line and column help whoever edits the file by hand.
std::string ReasonOf(const std::string& what) {
  std::size_t at = what.rfind("[json.exception", 0) == 0 ? what.find("] ") : std::string::npos;
  return at == std::string::npos ? what : what.substr(at + 2);
}

// Byte offset of the first '{' or '[' that opens level kMaxDepth + 1, in text that is valid
// up to there.
std::size_t TooDeepAt(std::string_view text) {
  std::size_t depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxDepth) return i;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return text.size();
}

// The library's DOM builder, with errors captured instead of thrown (a number too large for a
// double comes here too, as an out_of_range error) and a limit on nesting.
class Builder : public nlohmann::detail::json_sax_dom_parser<Json> {
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;

 public:
  explicit Builder(Json& out) : Base(out, false) {}
  template <class Exception>
  bool parse_error(std::size_t position, const std::string&, const Exception& e) {
    Failed = true;
    Position = position;
    Reason = ReasonOf(e.what());
    return false;
  }
  bool start_object(std::size_t n) { return Deeper() && Base::start_object(n); }
  bool start_array(std::size_t n) { return Deeper() && Base::start_array(n); }
  bool end_object() {
    --Depth;
    return Base::end_object();
  }
  bool end_array() {
    --Depth;
    return Base::end_array();
  }

  bool Failed = false;
  bool TooDeep = false;
  std::size_t Position = 0;
  std::string Reason;

 private:
  bool Deeper() {
    if (++Depth <= kMaxDepth) return true;
    Failed = TooDeep = true;
    Reason = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  std::size_t Depth = 0;
};

}  // namespace

// [SECTION] parsing and files

namespace {
// Member names come from the content: a control character in one would break the one line.
std::string Printable(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) {
      char buf[12];
      std::snprintf(buf, sizeof buf, "<U+%04X>", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
}  // namespace

std::string Error::Message() const {
  std::string text = File.empty() ? "" : File + ": ";
  if (Position) {
    text += "at byte " + std::to_string(*Position);
    if (!Member.empty()) text += " (member " + Printable(Member) + ")";
    text += ": ";
  } else if (!Member.empty()) {
    text += Printable(Member) + ": ";
  }
  return text + Reason;
}

bool Parse(std::string_view text, Json& out, Error* error) {
  Json result;
  Builder builder(result);
  Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
  if (builder.Failed) {
    if (error) {
      // The library counts bytes read, so the offending byte is the last one read.
      std::size_t at = builder.TooDeep
                           ? TooDeepAt(text)
                           : std::min(builder.Position > 0 ? builder.Position - 1 : 0, text.size());
      std::vector<Frame> frames;
      Scan(text, at, frames, [](std::size_t, const std::vector<Frame>&) {});
      error->Member = detail::PathText(PathOf(frames));
      error->Reason = builder.Reason;
      error->Position = at;
    }
    return false;
  }
  out = std::move(result);
  return true;
}

bool ReadFile(const std::string& path, std::string& out, Error* error) {
  auto fail = [&](std::string reason) {
    if (error) *error = Error{path, {}, std::move(reason), std::nullopt};
    return false;
  };
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return fail("cannot open: is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open: " + std::error_code(errno, std::generic_category()).message());
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return fail("cannot read");
  out = std::move(text).str();
  return true;
}

bool ParseFile(const std::string& path, Json& out, Error* error) {
  std::string text;
  if (!ReadFile(path, text, error)) return false;
  if (error) error->File = path;
  return Parse(text, out, error);
}

// [SECTION] paths, floats and dumps

namespace detail {

std::string PathText(const Path& path) {
  std::string text;
  for (const PathSegment& s : path) {
    if (s.IsIndex)
      text += "[" + std::to_string(s.Index) + "]";
    else
      text += (text.empty() ? "" : ".") + s.Key;
  }
  return text;
}

std::size_t LocateValue(std::string_view text, const Path& path) {
  std::size_t found = 0;
  std::vector<Frame> frames;
  Scan(text, text.size(), frames, [&](std::size_t at, const std::vector<Frame>& f) {
    if (SamePath(f, path)) found = at;
  });
  return found;
}

Json FloatToJson(float value) {
  if (!std::isfinite(value)) return nullptr;
  // The shortest text that reads back as this float, widened to the double it spells, so the
  // writer prints "0.1" and not the float's exact binary value.
  char buf[32];
  auto written = std::to_chars(buf, buf + sizeof buf, value);
  double wide = value;
  std::from_chars(buf, written.ptr, wide);
  return wide;
}

std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const char* KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a decimal number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::binary:
      return "binary data";
    case Json::value_t::discarded:
      break;
  }
  return "nothing";
}

}  // namespace detail

}  // namespace eng::json
