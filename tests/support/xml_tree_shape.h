#pragma once

#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vornix::testing {

struct TreeShape {
  std::size_t depth = 0;
  std::size_t attributes = 0;
};

// The deepest element nesting and the most attributes on one element in the library's tree.
// The library links every element it started to parse into the tree, also when it stops at an
// error, so the depth is the deepest its parser went.
inline TreeShape treeShape(const TiXmlNode& root) {
  TreeShape shape;
  std::vector<std::pair<const TiXmlNode*, std::size_t>> pending{{&root, 0}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (const TiXmlElement* element = node->ToElement()) {
      std::size_t count = 0;
      for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++count;
      shape.attributes = std::max(shape.attributes, count);
      shape.depth = std::max(shape.depth, depth);
    }
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
      pending.push_back({child, depth + (child->ToElement() ? 1 : 0)});
    }
  }
  return shape;
}

}  // namespace vornix::testing
