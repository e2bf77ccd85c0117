// Reflected records written to and read from JSON, and the errors that bad documents give.
//
// clang-format off
// Index of this file:
// [SECTION] reflected types
// [SECTION] writing
// [SECTION] reading
// [SECTION] nesting
// [SECTION] parsing and files
// clang-format on
#include "engine/json/json.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

// [SECTION] reflected types

// Reflected types at global scope and in a namespace: lookup must find both.
struct Point {
  int X = 0;
  int Y = 0;
  // Field-by-field equality lets the tests compare whole records with EXPECT_EQ, which is how they
  // show that a failed read changed nothing.
  bool operator==(const Point&) const = default;
};
// The order of the arguments matters: members are written in this order, and the writing tests
// compare the exact text.
ENG_REFLECT(Point, X, Y);

namespace demo {

struct Inner {
  std::vector<int> Values;
  // A default that is not empty tells apart a label that was left alone and one that was cleared.
  std::string Label = "none";
  bool operator==(const Inner&) const = default;
};
ENG_REFLECT(Inner, Values, Label);

// Holds one member for each shape the tests need: scalars, text, a nested record, a vector of
// records, a vector of vectors and an optional record.
struct Record {
  int Id = 0;
  bool IsUnlock = false;
  float Speed = 0.0f;
  std::string Name;
  Inner Nested;
  std::vector<Point> Points;
  std::vector<std::vector<Point>> Grid;
  std::optional<Inner> Maybe;
  bool operator==(const Record&) const = default;
};
ENG_REFLECT(Record, Id, IsUnlock, Speed, Name, Nested, Points, Grid, Maybe);

}  // namespace demo

namespace eng::json {
namespace {

using demo::Inner;
using demo::Record;

// Gives every member of the record a value other than its default, so a read that fails halfway or
// resets a member shows up in a comparison with a fresh Sample(). The name holds quotes to force
// escaping, and Grid holds an empty row between two filled ones.
Record Sample() {
  Record r;
  r.Id = -3;
  r.IsUnlock = true;
  r.Speed = 0.1f;
  r.Name = "car \"7\"";
  r.Nested = {{1, 2}, "n"};
  r.Points = {{1, 2}, {3, 4}};
  r.Grid = {{{5, 6}}, {}, {{7, 8}, {9, 10}}};
  r.Maybe = Inner{{}, "m"};
  return r;
}

// [SECTION] writing

TEST(JsonWrite, FieldsByNameInDeclarationOrderCompact) {
  EXPECT_EQ(Write(Sample()),
            R"({"Id":-3,"IsUnlock":true,"Speed":0.1,"Name":"car \"7\"",)"
            R"("Nested":{"Values":[1,2],"Label":"n"},"Points":[{"X":1,"Y":2},{"X":3,"Y":4}],)"
            R"("Grid":[[{"X":5,"Y":6}],[],[{"X":7,"Y":8},{"X":9,"Y":10}]],)"
            R"("Maybe":{"Values":[],"Label":"m"}})");
  // An empty optional is written as null and empty vectors as [], so each member appears even in a
  // default record. A whole float keeps its decimal part: 0.0, not 0.
  EXPECT_EQ(
      Write(Record{}),
      R"({"Id":0,"IsUnlock":false,"Speed":0.0,"Name":"","Nested":{"Values":[],"Label":"none"},)"
      R"("Points":[],"Grid":[],"Maybe":null})");
}

TEST(JsonWrite, FloatsAreShortestAndReadBackExactly) {
  struct Row {
    float value;
    const char* text;
  };
  const Row rows[] = {
      {0.1f, "0.1"},
      {1.0f, "1.0"},
      {-2.5f, "-2.5"},
      {16777216.0f, "16777216.0"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},  // smallest denormal
      {0.3f, "0.3"},
  };
  // Each value is checked twice: the text must be the short form, and reading that text must give
  // the same float bit for bit in value. 0.1f widened to a double is about 0.100000001, so writing
  // it as a plain double would not give "0.1".
  for (const Row& row : rows) {
    Record r;
    r.Speed = row.value;
    Json j = ToJson(r);
    EXPECT_EQ(j["Speed"].dump(), row.text);
    Record back;
    ASSERT_TRUE(Read(Write(r), back));
    EXPECT_EQ(back.Speed, row.value) << row.text;
  }
  Record nan;
  nan.Speed = std::numeric_limits<float>::quiet_NaN();
  // JSON has no number for NaN, so the member becomes null.
  EXPECT_EQ(ToJson(nan)["Speed"], nullptr);
}

// [SECTION] reading

TEST(JsonRead, AnyOrderUnknownMembersIgnoredMissingMembersKept) {
  Record r;
  // These two values are set before the read and are absent from the text, so they must survive
  // it, one at the top level and one inside a nested record.
  r.Name = "kept";
  r.Nested.Label = "kept too";
  // Unknown members appear both inside a point (Z) and at the top (Extra). The Id inside Extra
  // must not be taken for the record's own Id, which comes later.
  const char* text = R"( { "Points" : [ {"Y":2,"X":1,"Z":{"deep":[1,{"a":null}]}} ],
                           "Extra": [1, 2, {"Id": "not mine"}],
                           "Nested": {"Values": [7]},
                           "Id": 42 } )";
  ASSERT_TRUE(Read(text, r));
  EXPECT_EQ(r.Id, 42);
  EXPECT_EQ(r.Name, "kept");
  EXPECT_EQ(r.Nested.Values, std::vector<int>{7});
  // Nested is present in the text but its Label is not: a nested record is merged member by
  // member, not replaced.
  EXPECT_EQ(r.Nested.Label, "kept too");
  ASSERT_EQ(r.Points.size(), 1u);
  EXPECT_EQ(r.Points[0], (Point{1, 2}));
  EXPECT_FALSE(r.Maybe.has_value());
}

TEST(JsonRead, RoundTripsNestedVectorsAndOptionals) {
  Record back;
  ASSERT_TRUE(Read(Write(Sample()), back));
  EXPECT_EQ(back, Sample());

  Record withNull = Sample();
  // An explicit null clears the optional that Sample() filled, whereas a missing member would
  // leave it as it was.
  ASSERT_TRUE(Read(R"({"Maybe":null})", withNull));
  EXPECT_FALSE(withNull.Maybe.has_value());
}

TEST(JsonRead, WrongTypeNamesTheMemberAndItsPositionAndKeepsTheTarget) {
  struct Row {
    const char* text;
    // Members are joined by dots and vector elements given as indexes from 0; the path is empty
    // when the document itself has the wrong type.
    const char* path;
    // Byte offset from 0 of the first character of the offending value. In {"Id":"3"} the brace is
    // byte 0, the key takes 1 to 4 and the colon 5, so the value starts at 6.
    std::size_t position;
    const char* reason;
  };
  const Row rows[] = {
      {R"({"Id":"3"})", "Id", 6, "expected an integer, got a string"},
      {R"({"Id":3.5})", "Id", 6, "expected an integer, got a decimal number"},
      {R"({"Id":4294967296})", "Id", 6, "out of range for a 32-bit integer"},
      {R"({"IsUnlock":1})", "IsUnlock", 12, "expected true or false, got an integer"},
      {R"({"Speed":1e300})", "Speed", 9, "out of range for a float"},
      {R"({"Speed":3.4028236e38})", "Speed", 9, "out of range for a float"},
      {R"({"Nested":{"Values":[1, "x"]}})", "Nested.Values[1]", 24, "got a string"},
      {R"({"Grid":[[],[{"X":1,"Y":[]}]]})", "Grid[1][0].Y", 24,
       "expected an integer, got an array"},
      {R"({"Id":1,"Id":null})", "Id", 13, "got null"},  // the last of a repeated key counts
      {R"({"Points":{}})", "Points", 10, "expected an array, got an object"},
      {R"([1,2])", "", 0, "expected an object, got an array"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Record r = Sample();
    Error error;
    EXPECT_FALSE(Read(row.text, r, &error));
    EXPECT_EQ(error.Member, row.path);
    EXPECT_EQ(error.Position, row.position);
    EXPECT_NE(error.Reason.find(row.reason), std::string::npos) << error.Reason;
    // A failed read is all or nothing: even where an earlier member was good, as X in the Grid
    // row, the target keeps its old contents.
    EXPECT_EQ(r, Sample());
  }
}

TEST(JsonRead, TextThatIsNotJsonGivesThePositionAndTheMemberReached) {
  struct Row {
    const char* text;
    // For a number too large for a double this is its last character: 1e400 fills bytes 9 to 13
    // and gives 13, while 1e300, which parses but does not fit a float, is reported at its start,
    // 9. In the trailing row, t and r still fit the literal true, so the parser stops at byte 11,
    // not 9.
    std::size_t position;
    const char* path;
    const char* reason;
  };
  // The position is the byte at which the parser gave up: the end of truncated text.
  const Row rows[] = {
      {"", 0, "", "unexpected end of input"},
      {"hello", 0, "", "invalid literal"},
      {R"({"Id":3,"Name":"ab)", 18, "Name", "missing closing quote"},
      {R"({"Nested":{"Values":[1,2)", 24, "Nested.Values[1]", "unexpected end of input"},
      {R"({"Id":3,})", 8, "", "expected string literal"},
      {R"({"Id":3} trailing)", 11, "", "expected end of input"},
      {R"({"Speed":1e400})", 13, "Speed", "number overflow"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Record r = Sample();
    Error error;
    EXPECT_FALSE(Read(row.text, r, &error));
    EXPECT_EQ(error.Position, row.position);
    EXPECT_EQ(error.Member, row.path);
    EXPECT_NE(error.Reason.find(row.reason), std::string::npos) << error.Reason;
    EXPECT_EQ(r, Sample());
  }
  Error error;
  Record r;
  EXPECT_FALSE(Read(R"({"Id":3,"Name":"ab)", r, &error));
  // The message is built from position, member and reason; with no file name set, nothing stands
  // before "at byte".
  EXPECT_EQ(error.Message(), "at byte 18 (member Name): " + error.Reason);
}

// [SECTION] nesting

TEST(JsonNesting, RecordsGoInAndOutOfLargerDocuments) {
  Json doc = Json::object();
  doc["version"] = 2;
  doc["record"] = ToJson(Sample());
  Json parsed;
  ASSERT_TRUE(Parse(doc.dump(), parsed));
  Record back;
  ASSERT_TRUE(FromJson(parsed["record"], back));
  EXPECT_EQ(back, Sample());

  Error error;
  // The value is changed after parsing, so the error comes from the conversion alone. The path
  // starts at the record handed to FromJson, hence no "record." in front.
  parsed["record"]["Points"][1]["X"] = "one";
  EXPECT_FALSE(FromJson(parsed["record"], back, &error));
  EXPECT_EQ(error.Member, "Points[1].X");
  EXPECT_EQ(back, Sample());
}

}  // namespace
}  // namespace eng::json

// [SECTION] parsing and files

namespace eng::json {
namespace {

TEST(JsonParse, RefusesNestingPastTheLimitAndNumbersPastADouble) {
  // Exactly kMaxDepth levels must still parse; the first row below adds one more.
  const std::string deepest = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
  Json value;
  EXPECT_TRUE(Parse(deepest, value));
  struct Row {
    std::string text;
    // The byte of the bracket that goes one level too deep. In the second row the brackets start
    // at byte 19 and the object is level 1, so level 257 is the 256th bracket, at 19 + 255 = 274.
    std::size_t position;
    const char* member;  // how the member path starts
    const char* reason;
  } rows[] = {
      {"[" + deepest + "]", 256, "[0][0][0]", "nested deeper than 256 levels"},
      // The object is the first level; brackets inside strings do not count.
      {R"({"a": "[[[[", "b": )" + std::string(300, '[') + std::string(300, ']') + "}", 274,
       "b[0][0]", "nested deeper than 256 levels"},
      {R"({"a": [1, -1e999]})", 15, "a[1]", "number overflow"},
  };
  for (const Row& row : rows) {
    // The texts hold hundreds of brackets, so only their start goes into the trace.
    SCOPED_TRACE(row.text.substr(0, 40));
    // The file name is filled in beforehand; Parse must keep it while setting the rest, since
    // Message() is expected to start with it.
    Error error{"f.json", {}, {}, std::nullopt};
    EXPECT_FALSE(Parse(row.text, value, &error));
    EXPECT_EQ(error.Position, row.position);
    // rfind with position 0 tests for a prefix; the full path would have hundreds of indexes.
    EXPECT_EQ(error.Member.rfind(row.member, 0), 0u) << error.Member;
    EXPECT_NE(error.Reason.find(row.reason), std::string::npos) << error.Reason;
    EXPECT_EQ(error.Message().rfind("f.json: at byte ", 0), 0u) << error.Message();
  }
}

TEST(JsonParse, FileErrorsNameTheFile) {
  Json value;
  Error error;
  EXPECT_FALSE(ParseFile("/nonexistent/x.json", value, &error));
  // Nothing was parsed, so the message has no byte position, just the file and the system's
  // reason.
  EXPECT_EQ(error.Message(), "/nonexistent/x.json: cannot open: No such file or directory");
  EXPECT_FALSE(ParseFile("/tmp", value, &error));
  EXPECT_EQ(error.Message(), "/tmp: cannot open: is a directory");
}

}  // namespace
}  // namespace eng::json
