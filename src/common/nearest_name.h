#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vornix {

// The edit distance between two names with letter case ignored: insertions, deletions,
// substitutions and transpositions of two neighbouring bytes each count one (optimal string
// alignment). Stops counting at `limit + 1`.
std::size_t nameDistance(std::string_view a, std::string_view b, std::size_t limit);

// The largest distance at which a candidate still counts as close to `name`: none for a name of
// one byte (only letter case may differ), one edit for names of up to four bytes, two up to
// eight, three beyond, so that short names get no far-fetched suggestions.
std::size_t closeDistance(std::string_view name);

// Finds the candidate nearest to a name among those offered one by one; ties go to the one
// offered first. A candidate equal to the name with letter case ignored is the nearest of all.
class NearestName {
 public:
  explicit NearestName(std::string_view name) : name_(name), best_(closeDistance(name) + 1) {}

  void offer(std::string_view candidate);
  // The nearest close candidate, if any was offered.
  const std::optional<std::string>& nearest() const { return nearest_; }

 private:
  std::string name_;
  std::size_t best_;
  std::optional<std::string> nearest_;
};

}  // namespace vornix
