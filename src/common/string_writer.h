#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vornix {

// Composes text into a string with the same operators as BufferedWriter, so that one text
// routine can write a log line or a finding's message.
class StringWriter {
 public:
  StringWriter() = default;
  // Composes into `buffer`, emptied first: a string taken earlier keeps its capacity.
  explicit StringWriter(std::string buffer) : text_(std::move(buffer)) { text_.clear(); }

  StringWriter& operator<<(std::string_view text) {
    text_.append(text);
    return *this;
  }
  StringWriter& operator<<(char c) {
    text_.push_back(c);
    return *this;
  }
  StringWriter& operator<<(std::int64_t value) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    text_.append(digits, static_cast<std::size_t>(result.ptr - digits));
    return *this;
  }

  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace vornix
