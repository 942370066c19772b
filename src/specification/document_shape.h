#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vornix {

// How deep elements may nest, how many attributes one element may carry, and how far the depths
// of all nodes (elements, texts, comments and the like) may add up. The XML library parses
// nested elements by recursion, checks each attribute against all earlier ones of its element,
// and climbs from each node it parses to the top of the tree: the three bound what a
// specification file can cost in stack and in time.
struct ShapeLimits {
  std::size_t maxDepth = 0;
  std::size_t maxAttributes = 0;
  std::size_t maxTotalDepth = 0;
};

// Where a document first goes past one of the limits: the description and the 1-based row and
// column of the element or attribute, counted the way the library counts them.
struct ShapeViolation {
  std::string description;
  int row = 0;
  int column = 0;
  bool countsCharacters = false;  // the column counts UTF-8 characters rather than bytes
};

// The number of NUL bytes that must follow the text's own terminating NUL: the library may
// step over up to three bytes past a UTF-8 lead byte.
constexpr std::size_t kShapeTextPadding = 8;

// Walks `text` the way the library's parser will, without building anything, and returns the
// first element or attribute beyond the limits. std::nullopt when the whole text stays within
// them, or when the library stops at an error of its own before it gets that far: its own
// report then stays exactly what it is. `text` is NUL-terminated and followed by
// kShapeTextPadding further NUL bytes.
std::optional<ShapeViolation> findShapeViolation(const char* text, const ShapeLimits& limits);

}  // namespace vornix
