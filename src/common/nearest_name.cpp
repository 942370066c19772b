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

}  // namespace

std::size_t nameDistance(std::string_view a, std::string_view b, std::size_t limit) {
  if (difference(a.size(), b.size()) > limit) return limit + 1;
  // Three rows of the distance matrix: two rows back, the previous one and the current one; on
  // the stack for names of ordinary length, since a name is compared with every declared one.
  constexpr std::size_t kStackWidth = 64;
  const std::size_t width = b.size() + 1;
  std::array<std::size_t, 3 * kStackWidth> stackRows;
  std::vector<std::size_t> heapRows;
  std::size_t* rows = stackRows.data();
  if (width > kStackWidth) {
    heapRows.resize(3 * width);
    rows = heapRows.data();
  }
  std::size_t* before = rows;
  std::size_t* previous = rows + width;
  std::size_t* current = rows + 2 * width;
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    std::size_t rowBest = current[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = folded(a[i - 1]) == folded(b[j - 1]);
      std::size_t cost =
          std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
          folded(a[i - 2]) == folded(b[j - 1])) {
        cost = std::min(cost, before[j - 2] + 1);
      }
      current[j] = cost;
      rowBest = std::min(rowBest, cost);
    }
    if (rowBest > limit) return limit + 1;
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return std::min(previous[b.size()], limit + 1);
}

std::size_t closeDistance(std::string_view name) {
  if (name.size() <= 1) return 0;  // one edit would make it any other name of one letter
  if (name.size() <= 4) return 1;
  if (name.size() <= 8) return 2;
  return 3;
}

void NearestName::offer(std::string_view candidate) {
  if (best_ == 0 || candidate == name_) return;
  const std::size_t distance = nameDistance(name_, candidate, best_ - 1);
  if (distance >= best_) return;
  best_ = distance;
  nearest_ = std::string(candidate);
}

}  // namespace vornix
