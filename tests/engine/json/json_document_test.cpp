// Layout-keeping JSON documents: unchanged text comes back byte for byte, a change rewrites
// only what it touches, new nodes look like their siblings.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/json/json.h"
#include "engine/json/json_document.h"
#include "tests/support/source_dir.h"

namespace {

using eng::json::Document;
using eng::json::Json;

// Parses text that a test expects to be valid. A failure is recorded but does not stop the test,
// since gtest's ASSERT macros cannot be used in a function that returns a value.
Document Read(const std::string& text) {
  Document d;
  eng::json::Error e;
  EXPECT_TRUE(Document::Parse(text, d, &e)) << e.Message();
  return d;
}

/// `text` with the change from `before` to `after` applied.
std::string Changed(const std::string& text, const char* before, const char* after) {
  Document d = Read(text);
  // The change is worked out from two plain values, so `before` has to describe the same data as
  // the text, though its spacing and number spelling may differ.
  d.ApplyChange(Json::parse(before), Json::parse(after));
  return d.Text();
}

TEST(JsonDocumentTest, EveryCommittedContentFileRoundTripsByteForByte) {
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(test::SourceDir() + "/content")) {
    if (e.path().extension() != ".json") continue;
    std::string text;
    ASSERT_TRUE(eng::json::ReadFile(e.path().string(), text));
    // Nothing is changed between reading and writing, so a difference here means that the parser
    // lost some of the layout.
    EXPECT_EQ(Read(text).Text(), text) << e.path();
    ++files;
  }
  // A lower bound, so that an almost empty folder cannot make the test pass without checking
  // anything.
  EXPECT_GE(files, 60);
}

TEST(JsonDocumentTest, OddLayoutsRoundTrip) {
  // Details that a writer working from values alone would lose: space before a colon, tabs, a
  // Windows line end, the trailing zero of 1.50 and the spelling -0.0e+1.
  for (const char* text : {"  {}  \n", "[ ]", "{\"a\" :  1.50 ,\"b\":[1 ,2,\t3]}\r\n", "\"x\"",
                           "[{\"k\":\"v\\\"w\"},\n  {\"k\": -0.0e+1}]", "null"})
    EXPECT_EQ(Read(text).Text(), text);
}

TEST(JsonDocumentTest, ChangesRewriteOnlyWhatTheyTouch) {
  // Two styles in one text: the outer object is indented by one space, while each curve is compact
  // on its own line. A new node has to take the style of the place it goes into.
  const std::string level =
      "{\n \"Name\": \"T\",\n \"Curves\": [\n  {\"Name\":\"A\",\"Length\":40.0},\n"
      "  {\"Name\":\"B\",\"Length\":57.460,\"Angles\":[0.0,58.0,-5.0]}\n ]\n}\n";
  // The same data with shorter numbers, 40 for 40.0 and 57.46 for 57.460. Numbers that do not
  // change must keep the spelling of the text, not take this one.
  const char* before =
      R"({"Name":"T","Curves":[{"Name":"A","Length":40},{"Name":"B","Length":57.46,"Angles":[0,58,-5]}]})";
  // Each row gives the wanted value and the exact text expected. In the first, 58.0 becomes 45.5
  // while its neighbours stay 0.0 and -5.0. Where an element is inserted or removed at the front,
  // the remaining curves keep their text although their indices shift, and the commas and line
  // breaks still fit.
  struct Row {
    const char* what;
    const char* after;
    std::string expected;
  } rows[] = {
      {"one number of an array",
       R"({"Name":"T","Curves":[{"Name":"A","Length":40},{"Name":"B","Length":57.46,"Angles":[0,45.5,-5]}]})",
       "{\n \"Name\": \"T\",\n \"Curves\": [\n  {\"Name\":\"A\",\"Length\":40.0},\n"
       "  {\"Name\":\"B\",\"Length\":57.460,\"Angles\":[0.0,45.5,-5.0]}\n ]\n}\n"},
      {"a member added after its predecessor",
       R"({"Name":"T","Curves":[{"Name":"A","Length":40,"Angles":[0,10,0]},{"Name":"B","Length":57.46,"Angles":[0,58,-5]}]})",
       "{\n \"Name\": \"T\",\n \"Curves\": [\n  {\"Name\":\"A\",\"Length\":40.0,\"Angles\":[0,10,0]},\n"
       "  {\"Name\":\"B\",\"Length\":57.460,\"Angles\":[0.0,58.0,-5.0]}\n ]\n}\n"},
      {"a member removed",
       R"({"Name":"T","Curves":[{"Name":"A","Length":40},{"Name":"B","Length":57.46}]})",
       "{\n \"Name\": \"T\",\n \"Curves\": [\n  {\"Name\":\"A\",\"Length\":40.0},\n"
       "  {\"Name\":\"B\",\"Length\":57.460}\n ]\n}\n"},
      {"an element appended, compact like its siblings",
       R"({"Name":"T","Curves":[{"Name":"A","Length":40},{"Name":"B","Length":57.46,"Angles":[0,58,-5]},{"Name":"C","Length":5.0}]})",
       "{\n \"Name\": \"T\",\n \"Curves\": [\n  {\"Name\":\"A\",\"Length\":40.0},\n"
       "  {\"Name\":\"B\",\"Length\":57.460,\"Angles\":[0.0,58.0,-5.0]},\n"
       "  {\"Name\":\"C\",\"Length\":5.0}\n ]\n}\n"},
      {"an element inserted first",
       R"({"Name":"T","Curves":[{"Name":"C"},{"Name":"A","Length":40},{"Name":"B","Length":57.46,"Angles":[0,58,-5]}]})",
       "{\n \"Name\": \"T\",\n \"Curves\": [\n  {\"Name\":\"C\"},\n  {\"Name\":\"A\",\"Length\":40.0},\n"
       "  {\"Name\":\"B\",\"Length\":57.460,\"Angles\":[0.0,58.0,-5.0]}\n ]\n}\n"},
      {"the first element removed",
       R"({"Name":"T","Curves":[{"Name":"B","Length":57.46,"Angles":[0,58,-5]}]})",
       "{\n \"Name\": \"T\",\n \"Curves\": [\n"
       "  {\"Name\":\"B\",\"Length\":57.460,\"Angles\":[0.0,58.0,-5.0]}\n ]\n}\n"},
      {"the last element removed",
       R"({"Name":"T","Curves":[{"Name":"A","Length":40}]})",
       "{\n \"Name\": \"T\",\n \"Curves\": [\n  {\"Name\":\"A\",\"Length\":40.0}\n ]\n}\n"},
      {"a top-level member in the indented style",
       R"({"Name":"T","Gold":5,"Curves":[{"Name":"A","Length":40},{"Name":"B","Length":57.46,"Angles":[0,58,-5]}]})",
       "{\n \"Name\": \"T\",\n \"Gold\": 5,\n \"Curves\": [\n  {\"Name\":\"A\",\"Length\":40.0},\n"
       "  {\"Name\":\"B\",\"Length\":57.460,\"Angles\":[0.0,58.0,-5.0]}\n ]\n}\n"},
  };
  // Every row starts again from the same text, so one row cannot affect the next.
  for (const Row& r : rows) EXPECT_EQ(Changed(level, before, r.after), r.expected) << r.what;
}

TEST(JsonDocumentTest, AChangeAndItsReverseGiveBackTheValue) {
  const std::string text = "{\"a\": [1, 2, 3], \"b\": {\"c\": true}}";
  Document d = Read(text);
  // The change inserts 7 in the middle of an array and empties an object, so the way back has to
  // remove an element and add a member to an object with no siblings to copy.
  const Json was = Json::parse(text), now = Json::parse(R"({"a":[1,7,2,3],"b":{}})");
  d.ApplyChange(was, now);
  EXPECT_EQ(Json::parse(d.Text()), now);
  // After the first change the document holds `now`, so that is the starting value for the way
  // back. Values are compared, not text, so the spacing may differ from the start.
  d.ApplyChange(now, was);
  EXPECT_EQ(Json::parse(d.Text()), was);
}

TEST(JsonDocumentTest, BadTextIsRefusedAndLeavesTheDocument) {
  Document d = Read("[1]");
  eng::json::Error e;
  // Parses into a document that already has content. A failed parse must give a reason and leave
  // that content as it was, so a caller can keep using the old document.
  EXPECT_FALSE(Document::Parse("[1,", d, &e));
  EXPECT_FALSE(e.Reason.empty());
  EXPECT_EQ(d.Text(), "[1]");
}

}  // namespace
