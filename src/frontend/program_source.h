#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "common/line_table.h"

namespace vornix {

// Where a micro-program's text comes from: bytes held in memory (an open editor document) or
// an open file. Either way it is read in blocks with carriage returns that directly precede a
// line feed dropped.
class ProgramSource {
 public:
  static ProgramSource fromText(std::string_view text) { return ProgramSource(text, nullptr); }
  static ProgramSource fromFile(std::FILE* file) { return ProgramSource({}, file); }

  std::string_view text() const { return text_; }
  std::FILE* file() const { return file_; }

 private:
  ProgramSource(std::string_view text, std::FILE* file) : text_(text), file_(file) {}

  std::string_view text_;
  std::FILE* file_ = nullptr;
};

// The reading position in one source, for one scan.
class SourceReader {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << 17;

  explicit SourceReader(const ProgramSource& source) : source_(source) {}

  // Fills buf (room bytes) with the next block, each CR that directly precedes an LF dropped
  // (also across blocks). Reads kBlock bytes, or as many as the unfinished token already holds
  // (`pending`) when that is more, so that a very long token is read in ever larger pieces.
  // 0 at the end; std::nullopt when the file cannot be read.
  std::optional<std::size_t> readBlock(char* buf, std::size_t room, std::size_t pending);

  // The lines of everything delivered so far.
  const LineTable& lines() const { return lines_; }
  LineTable takeLines() { return std::move(lines_); }

 private:
  std::size_t readRaw(char* buf, std::size_t want);
  bool failed() const;
  int peek();  // the next byte without consuming it; EOF at the end
  void skip();

  ProgramSource source_;
  std::size_t position_ = 0;  // in the text
  LineTable lines_;
};

}  // namespace vornix
