#include "specification/document_shape.h"

#include <tinyxml.h>

#include <algorithm>
#include <vector>

namespace vornix {
namespace {

// The library's own lexical rules, exactly as its parser applies them.
class Lexer : public TiXmlBase {
 public:
  using TiXmlBase::IsAlpha;
  using TiXmlBase::ReadName;
  using TiXmlBase::SkipWhiteSpace;
  using TiXmlBase::StringEqual;
};

enum class NodeKind { None, Declaration, Comment, CData, Unknown, Element };

constexpr int kTabSize = 4;  // the library's default, which its rows and columns assume
constexpr unsigned char kUtf8Lead = 0xef;

// An element's start tag as the library reads it.
struct StartTag {
  const char* end = nullptr;  // just past the tag; null where the library stops
  bool hasContent = false;    // ends with ">" rather than "/>"
  std::string endTag;         // "</" + the element's name
};

// The library's name for the encoding a declaration announces.
TiXmlEncoding encodingNamed(const std::string& name) {
  if (name.empty()) return TIXML_ENCODING_UTF8;
  if (Lexer::StringEqual(name.c_str(), "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
      Lexer::StringEqual(name.c_str(), "UTF8", true, TIXML_ENCODING_UNKNOWN)) {
    return TIXML_ENCODING_UTF8;
  }
  return TIXML_ENCODING_LEGACY;
}

bool startsWithByteOrderMark(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  return bytes[0] == kUtf8Lead && bytes[1] == 0xbb && bytes[2] == 0xbf;
}

// One pass over a document in the order the library parses it. The library's parse of the
// nodes that cannot hold elements (text, comments, CDATA, declarations, unknown tags and
// attributes) is used as it is; only the descent into elements, which the library does by
// recursion, is followed here with an explicit list of open elements.
class ShapeWalk {
 public:
  ShapeWalk(const char* text, const ShapeLimits& limits)
      : text_(text), limits_(limits), stamped_(text) {}

  std::optional<ShapeViolation> run();

 private:
  const char* skip(const char* p) const { return Lexer::SkipWhiteSpace(p, encoding_); }
  NodeKind identify(const char* p) const;
  const char* leaf(NodeKind kind, const char* p);
  const char* element(const char* p);
  StartTag startTag(const char* p, std::size_t depth);
  const char* endTag(const char* p, const std::string& tag) const;
  bool attributeTaken(const std::vector<std::string>& names) const;
  bool charge(std::size_t depth, const char* where);
  void stamp(const char* now);
  int stepOver(const unsigned char*& p) const;
  void report(std::string description, const char* where);

  const char* text_;
  ShapeLimits limits_;
  TiXmlEncoding encoding_ = TIXML_ENCODING_UNKNOWN;
  std::string declaredEncoding_;
  std::size_t totalDepth_ = 0;
  // The library's location cursor: how far it has counted, and the row and column there.
  const char* stamped_;
  int row_ = 0;
  int column_ = 0;
  std::optional<ShapeViolation> violation_;
  // Reused for every node of their kind; their parse keeps no state between calls.
  TiXmlText plainText_{""};
  TiXmlText cdata_{""};
  TiXmlComment comment_;
  TiXmlUnknown unknown_;
  TiXmlAttribute attribute_;
};

std::optional<ShapeViolation> ShapeWalk::run() {
  if (!*text_) return std::nullopt;
  if (startsWithByteOrderMark(text_)) encoding_ = TIXML_ENCODING_UTF8;
  const char* p = skip(text_);
  while (p && *p) {
    NodeKind kind = identify(p);
    if (kind == NodeKind::None) break;
    p = kind == NodeKind::Element ? element(p) : leaf(kind, p);
    if (kind == NodeKind::Declaration && encoding_ == TIXML_ENCODING_UNKNOWN) {
      encoding_ = encodingNamed(declaredEncoding_);
    }
    p = skip(p);
  }
  return violation_;
}

NodeKind ShapeWalk::identify(const char* p) const {
  p = skip(p);
  if (!p || *p != '<') return NodeKind::None;
  if (Lexer::StringEqual(p, "<?xml", true, encoding_)) return NodeKind::Declaration;
  if (Lexer::StringEqual(p, "<!--", false, encoding_)) return NodeKind::Comment;
  if (Lexer::StringEqual(p, "<![CDATA[", false, encoding_)) return NodeKind::CData;
  if (Lexer::StringEqual(p, "<!", false, encoding_)) return NodeKind::Unknown;
  if (Lexer::IsAlpha(static_cast<unsigned char>(p[1]), encoding_) || p[1] == '_') {
    return NodeKind::Element;
  }
  return NodeKind::Unknown;
}

const char* ShapeWalk::leaf(NodeKind kind, const char* p) {
  stamp(p);
  switch (kind) {
    case NodeKind::Declaration: {
      TiXmlDeclaration declaration;
      p = declaration.Parse(p, nullptr, encoding_);
      declaredEncoding_ = declaration.Encoding();
      return p;
    }
    case NodeKind::Comment:
      return comment_.Parse(p, nullptr, encoding_);
    case NodeKind::CData:
      cdata_.SetCDATA(true);
      return cdata_.Parse(p, nullptr, encoding_);
    case NodeKind::Unknown:
      return unknown_.Parse(p, nullptr, encoding_);
    default:
      return nullptr;
  }
}

// An element and everything inside it; returns the position after its end tag, or null where
// the library stops (at one of its errors, or here at a violation).
const char* ShapeWalk::element(const char* p) {
  std::vector<std::string> endTags;  // of the elements whose content is being read
  bool atStartTag = true;
  for (;;) {
    if (atStartTag) {
      StartTag tag = startTag(p, endTags.size() + 1);
      if (!tag.end) return nullptr;
      p = tag.end;
      if (tag.hasContent) {
        endTags.push_back(std::move(tag.endTag));
      } else if (endTags.empty()) {
        return p;
      }
      atStartTag = false;
      p = skip(p);
      continue;
    }
    if (!p || !*p) return nullptr;  // the content ends before its end tag
    if (*p != '<') {
      stamp(p);
      if (!charge(endTags.size(), p)) return nullptr;
      p = skip(plainText_.Parse(p, nullptr, encoding_));
      continue;
    }
    if (Lexer::StringEqual(p, "</", false, encoding_)) {
      p = endTag(p, endTags.back());
      if (!p) return nullptr;
      endTags.pop_back();
      if (endTags.empty()) return p;
      p = skip(p);
      continue;
    }
    NodeKind kind = identify(p);
    if (kind == NodeKind::None) return nullptr;
    if (kind == NodeKind::Element) {
      atStartTag = true;
      continue;
    }
    if (!charge(endTags.size(), p)) return nullptr;
    p = skip(leaf(kind, p));
  }
}

StartTag ShapeWalk::startTag(const char* p, std::size_t depth) {
  p = skip(p);
  stamp(p);
  if (depth > limits_.maxDepth) {
    report("Elements nested more than " + std::to_string(limits_.maxDepth) + " levels deep.", p);
    return {};
  }
  if (!charge(depth, p)) return {};
  std::string name;
  p = Lexer::ReadName(skip(p + 1), &name, encoding_);
  if (!p || !*p) return {};
  std::vector<std::string> names;
  while (p && *p) {
    p = skip(p);
    if (!p || !*p) return {};
    if (*p == '/') {
      ++p;
      if (*p != '>') return {};
      return {p + 1, false, {}};
    }
    if (*p == '>') return {p + 1, true, "</" + name};
    const char* start = p;
    stamp(start);
    p = attribute_.Parse(p, nullptr, encoding_);
    if (!p || !*p || attributeTaken(names)) return {};  // the library rejects a repeated name
    names.push_back(attribute_.NameTStr());
    if (names.size() > limits_.maxAttributes) {
      report("More than " + std::to_string(limits_.maxAttributes) + " attributes on one element.",
             start);
      return {};
    }
  }
  return {};
}

// Adds the depth of a node that is about to be parsed to the total; false, with a violation,
// once the total goes past its limit.
bool ShapeWalk::charge(std::size_t depth, const char* where) {
  totalDepth_ += depth;
  if (totalDepth_ <= limits_.maxTotalDepth) return true;
  report("Elements nested deeply too often (the depths of all nodes add up to more than " +
             std::to_string(limits_.maxTotalDepth) + ").",
         where);
  return false;
}

bool ShapeWalk::attributeTaken(const std::vector<std::string>& names) const {
  return std::find(names.begin(), names.end(), attribute_.NameTStr()) != names.end();
}

const char* ShapeWalk::endTag(const char* p, const std::string& tag) const {
  if (!Lexer::StringEqual(p, tag.c_str(), false, encoding_)) return nullptr;
  p = skip(p + tag.size());
  if (!p || *p != '>') return nullptr;
  return p + 1;
}

// Advances the location cursor to `now` as the library does: lines end at "\n" (or "\r"),
// tabs stop every four columns, and in UTF-8 a character of several bytes is one column,
// byte order marks none.
void ShapeWalk::stamp(const char* now) {
  const auto* p = reinterpret_cast<const unsigned char*>(stamped_);
  const auto* end = reinterpret_cast<const unsigned char*>(now);
  int row = row_;
  int column = column_;
  while (p < end) {
    switch (*p) {
      case 0:
        return;  // the library never counts past the end of the text
      case '\r':
      case '\n': {
        unsigned char other = *p == '\n' ? '\r' : '\n';
        ++row;
        column = 0;
        ++p;
        if (*p == other) ++p;
        break;
      }
      case '\t':
        ++p;
        column = (column / kTabSize + 1) * kTabSize;
        break;
      default:
        column += stepOver(p);
    }
  }
  row_ = row;
  column_ = column;
  stamped_ = reinterpret_cast<const char*>(p);
}

// Moves past one character and returns how many columns it takes.
int ShapeWalk::stepOver(const unsigned char*& p) const {
  if (encoding_ != TIXML_ENCODING_UTF8) {
    ++p;
    return 1;
  }
  if (*p == kUtf8Lead) {
    if (!p[1] || !p[2]) {
      ++p;
      return 0;
    }
    bool invisible =
        (p[1] == 0xbb && p[2] == 0xbf) || (p[1] == 0xbf && (p[2] == 0xbe || p[2] == 0xbf));
    p += 3;
    return invisible ? 0 : 1;
  }
  p += std::max(1, TiXmlBase::utf8ByteTable[*p]);
  return 1;
}

void ShapeWalk::report(std::string description, const char* where) {
  stamp(where);
  violation_ = ShapeViolation{std::move(description), row_ + 1, column_ + 1,
                              encoding_ == TIXML_ENCODING_UTF8};
}

}  // namespace

std::optional<ShapeViolation> findShapeViolation(const char* text, const ShapeLimits& limits) {
  return ShapeWalk(text, limits).run();
}

}  // namespace vornix
