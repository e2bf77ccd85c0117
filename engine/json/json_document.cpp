// A JSON text that keeps its layout (json_document.h).
//
// clang-format off
// Index of this file:
// [SECTION] nodes
// [SECTION] reading
// [SECTION] writing
// [SECTION] new nodes in their siblings' style
// [SECTION] applying a change
// clang-format on
#include "engine/json/json_document.h"

#include <algorithm>
#include <vector>

namespace eng::json {

// [SECTION] nodes

struct Document::Node {
  enum class Kind { Scalar, Object, Array };
  struct Child;
  Kind kind = Kind::Scalar;
  std::string raw;  // scalars: the token as written
  std::vector<Child> children;
  std::string inner;  // empty containers: whitespace between the brackets
};

/// One member of an object or element of an array, with the whitespace around it:
///   <before> "key" <beforeColon> : <afterColon> value <after> ,
struct Document::Node::Child {
  std::string key;      // objects: the key, decoded
  std::string keyText;  // objects: the key as written, quotes included
  std::string before, beforeColon, afterColon, after;
  Node node;
};

namespace {

using Node = Document::Node;
using Kind = Node::Kind;

// [SECTION] reading

// Walks text that Parse has already accepted, so it never meets a syntax error and its
// recursion is bounded by kMaxDepth.
struct Reader {
  std::string_view text;
  std::size_t i = 0;

  std::string Space() {
    std::size_t start = i;
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
      ++i;
    return std::string(text.substr(start, i - start));
  }
  std::string StringToken() {
    std::size_t start = i++;
    while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
    ++i;
    return std::string(text.substr(start, i - start));
  }
  void Value(Node& n) {
    char c = text[i];
    if (c == '{' || c == '[') {
      const bool object = c == '{';
      const char close = object ? '}' : ']';
      n.kind = object ? Kind::Object : Kind::Array;
      ++i;
      std::string ws = Space();
      if (text[i] == close) {
        n.inner = ws;
        ++i;
        return;
      }
      while (true) {
        Node::Child child;
        child.before = ws;
        if (object) {
          child.keyText = StringToken();
          child.key = Json::parse(child.keyText).get<std::string>();
          child.beforeColon = Space();
          ++i;  // ':'
          child.afterColon = Space();
        }
        Value(child.node);
        child.after = Space();
        n.children.push_back(std::move(child));
        if (text[i++] == close) return;
        ws = Space();  // after ','
      }
    }
    n.kind = Kind::Scalar;
    std::size_t start = i;
    if (c == '"') {
      n.raw = StringToken();
      return;
    }
    while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' &&
           text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
      ++i;
    n.raw = std::string(text.substr(start, i - start));
  }
};

// [SECTION] writing

void Write(const Node& n, std::string& out) {
  if (n.kind == Kind::Scalar) {
    out += n.raw;
    return;
  }
  const bool object = n.kind == Kind::Object;
  out += object ? '{' : '[';
  if (n.children.empty()) out += n.inner;
  for (std::size_t k = 0; k < n.children.size(); ++k) {
    const Node::Child& c = n.children[k];
    if (k) out += ',';
    out += c.before;
    if (object) {
      out += c.keyText;
      out += c.beforeColon;
      out += ':';
      out += c.afterColon;
    }
    Write(c.node, out);
    out += c.after;
  }
  out += object ? '}' : ']';
}

// [SECTION] new nodes in their siblings' style

std::string Dumped(const Json& v) {
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// A node for `value` laid out like `style` (a node of the same place, or a sibling): its
/// spacing between members, and the layout of its members for members of the same key.
Node Build(const Json& value, const Node* style) {
  Node n;
  if (!value.is_object() && !value.is_array()) {
    n.raw = Dumped(value);
    return n;
  }
  const bool object = value.is_object();
  n.kind = object ? Kind::Object : Kind::Array;
  if (style && style->kind != n.kind) style = nullptr;
  const std::size_t count = value.size();
  if (count == 0) {
    if (style && style->children.empty()) n.inner = style->inner;
    return n;
  }
  const std::vector<Node::Child>* sc = style ? &style->children : nullptr;
  const bool styled = sc && !sc->empty();
  std::size_t k = 0;
  for (auto it = value.begin(); it != value.end(); ++it, ++k) {
    Node::Child c;
    const Node* childStyle = nullptr;
    if (styled) {
      // The first member's spacing from the first, the others' from the second (after a comma).
      const Node::Child& first = sc->front();
      const Node::Child& other = sc->size() > 1 ? (*sc)[1] : first;
      const Node::Child& pick = k == 0 ? first : other;
      c.before = pick.before;
      c.beforeColon = pick.beforeColon;
      c.afterColon = pick.afterColon;
      c.after = k + 1 == count ? sc->back().after : (sc->size() > 1 ? first.after : "");
      if (object) {
        for (const Node::Child& s : *sc)
          if (s.key == it.key()) childStyle = &s.node;
      } else {
        childStyle = &(*sc)[std::min(k, sc->size() - 1)].node;
      }
    }
    if (object) {
      c.key = it.key();
      c.keyText = Dumped(Json(it.key()));
    }
    c.node = Build(it.value(), childStyle);
    n.children.push_back(std::move(c));
  }
  return n;
}

// [SECTION] applying a change

/// Inserts `value` at `at` among `n`'s children, spaced like its neighbours.
void Insert(Node& n, std::size_t at, std::string key, const Json& value) {
  Node::Child c;
  std::vector<Node::Child>& ch = n.children;
  if (!ch.empty()) {
    // Spacing after a comma comes from a later child; the layout of a new container from a
    // sibling container.
    const Node::Child& near = at < ch.size() ? ch[at] : ch.back();
    const std::string commaSpacing = ch.size() > 1 ? ch[1].before : ch[0].before;
    c.before = commaSpacing;
    c.beforeColon = near.beforeColon;
    c.afterColon = near.afterColon;
    c.after = ch.size() > 1 ? ch.front().after : "";
    const Node* style = &near.node;
    for (const Node::Child& s : ch)
      if ((value.is_object() || value.is_array()) &&
          s.node.kind == (value.is_object() ? Kind::Object : Kind::Array)) {
        style = &s.node;
        break;
      }
    c.node = Build(value, style);
    if (at == 0) {
      // The new first child takes the opening spacing; the old first one a later child's.
      c.before = ch[0].before;
      ch[0].before = commaSpacing;
    }
    if (at >= ch.size()) {
      // The new last child carries the closing spacing.
      c.after = ch.back().after;
      ch.back().after = ch.size() > 1 ? ch.front().after : "";
    }
  } else {
    c.node = Build(value, nullptr);
    // An empty container's inner spacing stays before the close.
    c.after = n.inner;
    n.inner.clear();
  }
  if (n.kind == Kind::Object) {
    c.keyText = Dumped(Json(key));
    c.key = std::move(key);
  }
  ch.insert(ch.begin() + static_cast<std::ptrdiff_t>(std::min(at, ch.size())), std::move(c));
}

void Remove(Node& n, std::size_t at) {
  std::vector<Node::Child>& ch = n.children;
  if (ch.size() == 1) {
    n.inner = ch[0].after;
  } else if (at == 0) {
    ch[1].before = ch[0].before;
  } else if (at + 1 == ch.size()) {
    ch[at - 1].after = ch[at].after;
  }
  ch.erase(ch.begin() + static_cast<std::ptrdiff_t>(at));
}

void Apply(Node& n, const Json& before, const Json& after);

void Replace(Node& n, const Json& before, const Json& after) {
  const bool sameKind = (n.kind == Kind::Object && after.is_object() && before.is_object()) ||
                        (n.kind == Kind::Array && after.is_array() && before.is_array());
  if (sameKind) {
    Apply(n, before, after);
    return;
  }
  Node built = Build(after, &n);
  n = std::move(built);
}

std::ptrdiff_t Find(const Node& n, const std::string& key) {
  for (std::size_t k = 0; k < n.children.size(); ++k)
    if (n.children[k].key == key) return static_cast<std::ptrdiff_t>(k);
  return -1;
}

void ApplyObject(Node& n, const Json& before, const Json& after) {
  for (auto it = before.begin(); it != before.end(); ++it)
    if (!after.contains(it.key()))
      if (std::ptrdiff_t k = Find(n, it.key()); k >= 0) Remove(n, static_cast<std::size_t>(k));
  std::ptrdiff_t previous = -1;  // where the last member of `after` stands in the document
  for (auto it = after.begin(); it != after.end(); ++it) {
    std::ptrdiff_t k = Find(n, it.key());
    if (k < 0) {
      Insert(n, static_cast<std::size_t>(previous + 1), it.key(), it.value());
      previous += 1;
      continue;
    }
    previous = k;
    auto was = before.find(it.key());
    if (was == before.end()) {
      // The document spells a value the model left out (a default): take the new value.
      Node built = Build(it.value(), &n.children[static_cast<std::size_t>(k)].node);
      n.children[static_cast<std::size_t>(k)].node = std::move(built);
    } else if (*was != it.value()) {
      Replace(n.children[static_cast<std::size_t>(k)].node, *was, it.value());
    }
  }
}

void ApplyArray(Node& n, const Json& before, const Json& after) {
  const std::size_t b = before.size(), a = after.size();
  if (n.children.size() != b) {
    // The document does not hold `before` here: rewrite the array in its own style.
    Node built = Build(after, &n);
    n = std::move(built);
    return;
  }
  std::size_t head = 0;
  while (head < std::min(a, b) && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < std::min(a, b) - head && before[b - 1 - tail] == after[a - 1 - tail]) ++tail;
  const std::size_t midB = b - head - tail, midA = a - head - tail;
  const std::size_t paired = std::min(midB, midA);
  for (std::size_t k = 0; k < paired; ++k)
    Replace(n.children[head + k].node, before[head + k], after[head + k]);
  for (std::size_t k = paired; k < midB; ++k) Remove(n, head + paired);
  for (std::size_t k = paired; k < midA; ++k) Insert(n, head + k, {}, after[head + k]);
}

void Apply(Node& n, const Json& before, const Json& after) {
  if (before == after) return;
  if (n.kind == Kind::Object && before.is_object() && after.is_object())
    ApplyObject(n, before, after);
  else if (n.kind == Kind::Array && before.is_array() && after.is_array())
    ApplyArray(n, before, after);
  else
    Replace(n, before, after);
}

}  // namespace

Document::Document() : root_(std::make_unique<Node>()) {
  root_->raw = "null";
}
Document::~Document() = default;
Document::Document(const Document& o)
    : root_(std::make_unique<Node>(*o.root_)), lead_(o.lead_), trail_(o.trail_) {}
Document& Document::operator=(const Document& o) {
  if (this != &o) {
    root_ = std::make_unique<Node>(*o.root_);
    lead_ = o.lead_;
    trail_ = o.trail_;
  }
  return *this;
}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

bool Document::Parse(std::string_view text, Document& out, Error* error) {
  Json checked;
  if (!json::Parse(text, checked, error)) return false;
  Reader r{text};
  Document d;
  d.lead_ = r.Space();
  r.Value(*d.root_);
  d.trail_ = std::string(text.substr(r.i));
  out = std::move(d);
  return true;
}

std::string Document::Text() const {
  std::string out = lead_;
  Write(*root_, out);
  return out + trail_;
}

void Document::ApplyChange(const Json& before, const Json& after) {
  Apply(*root_, before, after);
}

}  // namespace eng::json
