#pragma once

#include <array>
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

// How often the letters of a name (case ignored) fall into each of a few buckets: a bound
// from below on the distance of two names, cheap to tell. An insertion or deletion moves one
// count by one, a substitution two counts by one each, a transposition none.
class NameLetters {
 public:
  explicit NameLetters(std::string_view name);
  // At most nameDistance(this name, other's name) with any limit at or above it.
  std::size_t leastDistance(const NameLetters& other) const;

 private:
  static constexpr std::size_t kBuckets = 16;
  std::array<std::size_t, kBuckets> counts_{};
};

// Finds the candidate nearest to a name among those offered one by one; ties go to the one
// offered first. A candidate equal to the name with letter case ignored is the nearest of all.
class NearestName {
 public:
  explicit NearestName(std::string_view name)
      : name_(name), letters_(name), best_(closeDistance(name) + 1) {}

  void offer(std::string_view candidate) { offer(candidate, NameLetters(candidate)); }
  // The same with the candidate's letters counted beforehand (for candidates offered to many).
  void offer(std::string_view candidate, const NameLetters& letters);
  // The nearest close candidate, if any was offered.
  const std::optional<std::string>& nearest() const { return nearest_; }

 private:
  std::string name_;
  NameLetters letters_;
  std::size_t best_;
  std::optional<std::string> nearest_;
};

}  // namespace vornix
