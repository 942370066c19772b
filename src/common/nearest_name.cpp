#include "common/nearest_name.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vornix {
namespace {

char folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::size_t difference(std::size_t a, std::size_t b) {
  return a > b ? a - b : b - a;
}

// The distance on rows of `columns` entries each, held in `rows` (three rows).
std::size_t distanceOnRows(std::string_view a, std::string_view b, std::size_t limit,
                           std::size_t* rows) {
  const std::size_t columns = b.size() + 1;
  // Three rows of the distance matrix: two rows back, the previous one and the current one.
  std::size_t* before = rows;
  std::size_t* previous = rows + columns;
  std::size_t* current = rows + 2 * columns;
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    std::size_t rowBest = current[0];
    const char letter = folded(a[i - 1]);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = letter == folded(b[j - 1]);
      std::size_t cost =
          std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && letter == folded(b[j - 2]) && folded(a[i - 2]) == folded(b[j - 1])) {
        cost = std::min(cost, before[j - 2] + 1);
      }
      current[j] = cost;
      rowBest = std::min(rowBest, cost);
    }
    if (rowBest > limit) return limit + 1;
    std::size_t* oldest = before;
    before = previous;
    previous = current;
    current = oldest;
  }
  return std::min(previous[b.size()], limit + 1);
}

}  // namespace

std::size_t nameDistance(std::string_view a, std::string_view b, std::size_t limit) {
  if (difference(a.size(), b.size()) > limit) return limit + 1;
  // Names are short: their rows fit on the stack, so that comparing many costs no heap work.
  constexpr std::size_t kShortName = 64;
  if (b.size() < kShortName) {
    std::array<std::size_t, 3 * (kShortName + 1)> rows;
    return distanceOnRows(a, b, limit, rows.data());
  }
  std::vector<std::size_t> rows(3 * (b.size() + 1));
  return distanceOnRows(a, b, limit, rows.data());
}

std::size_t closeDistance(std::string_view name) {
  if (name.size() <= 1) return 0;  // one edit would make it any other name of one letter
  if (name.size() <= 4) return 1;
  if (name.size() <= 8) return 2;
  return 3;
}

NameLetters::NameLetters(std::string_view name) {
  for (char c : name) ++counts_[static_cast<unsigned char>(folded(c)) % kBuckets];
}

std::size_t NameLetters::leastDistance(const NameLetters& other) const {
  std::size_t apart = 0;
  for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
    apart += difference(counts_[bucket], other.counts_[bucket]);
  }
  return (apart + 1) / 2;
}

void NearestName::offer(std::string_view candidate, const NameLetters& letters) {
  if (best_ == 0 || candidate == name_) return;
  if (difference(name_.size(), candidate.size()) >= best_) return;
  if (letters_.leastDistance(letters) >= best_) return;
  const std::size_t distance = nameDistance(name_, candidate, best_ - 1);
  if (distance >= best_) return;
  best_ = distance;
  nearest_ = std::string(candidate);
}

}  // namespace vornix
