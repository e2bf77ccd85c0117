// A JSON text that keeps its layout: member order, the whitespace between tokens and the
// exact text of every number and string. Writing an unchanged document gives back the text
// it was read from, byte for byte; a change rewrites only the nodes it touches, and new nodes
// take the layout of their siblings (one-line compact objects beside compact ones, a line per
// element in indented arrays). Content files that people review stay diffable after a tool
// has edited them.
//
//   eng::json::Document doc;
//   if (!eng::json::Document::Parse(text, doc, &error)) ...;
//   doc.ApplyChange(before, after);   // before: what the text holds, after: what it should hold
//   std::string out = doc.Text();
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/json/error.h"
#include "engine/json/json.h"

namespace eng::json {

class Document {
 public:
  Document();
  ~Document();
  Document(const Document& o);
  Document& operator=(const Document& o);
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;

  /// Reads `text` with the same checks as Parse (json.h); on failure `out` is untouched.
  static bool Parse(std::string_view text, Document& out, Error* error = nullptr);

  /// The document's text: the text it was read from where nothing changed.
  std::string Text() const;

  /// Changes the document so that, where it held `before`, it holds `after`. Both are values of
  /// the same shape the caller derives from its own model (the document may spell them
  /// differently: "40.0" for 40, members the model leaves out). Members equal in both keep their
  /// text; a member only in `before` is removed, one only in `after` is added after its
  /// predecessor in `after`; members the document has but neither value names stay. Arrays of
  /// different lengths keep their common head and tail and change the middle, so inserting or
  /// removing one element leaves every other element's text alone.
  void ApplyChange(const Json& before, const Json& after);

  struct Node;

 private:
  std::unique_ptr<Node> root_;
  std::string lead_, trail_;  // whitespace around the root value
};

}  // namespace eng::json
