#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/file_system.h"
#include "common/source_text.h"

namespace vornix {

// Where a micro-program's text comes from: bytes held in memory (an open editor document) or
// a file read as it comes. Either way it is read in blocks with carriage returns that directly
// precede a line feed dropped. The text of the check keeps the bytes read when `bytes` asks.
class ProgramSource {
 public:
  static ProgramSource fromText(std::string_view text, SourceBytes bytes = SourceBytes::Drop) {
    return ProgramSource(text, nullptr, bytes);
  }
  static ProgramSource fromFile(InputFile& file, SourceBytes bytes = SourceBytes::Drop) {
    return ProgramSource({}, &file, bytes);
  }

  std::string_view text() const { return text_; }
  InputFile* file() const { return file_; }
  SourceBytes bytes() const { return bytes_; }

 private:
  ProgramSource(std::string_view text, InputFile* file, SourceBytes bytes)
      : text_(text), file_(file), bytes_(bytes) {}

  std::string_view text_;
  InputFile* file_ = nullptr;
  SourceBytes bytes_ = SourceBytes::Drop;
};

// The reading position in one source, for one scan.
class SourceReader {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << 17;

  explicit SourceReader(const ProgramSource& source) : source_(source), text_(source.bytes()) {}

  // Fills buf (room bytes) with the next block, each CR that directly precedes an LF dropped
  // (also across blocks). Reads kBlock bytes, or as many as the unfinished token already holds
  // (`pending`) when that is more, so that a very long token is read in ever larger pieces.
  // 0 at the end; std::nullopt when the file cannot be read.
  std::optional<std::size_t> readBlock(char* buf, std::size_t room, std::size_t pending);

  // The text of everything delivered so far.
  const SourceText& text() const { return text_; }
  SourceText takeText() { return std::move(text_); }
  // From here on the bytes delivered are appended to `bytes` as they were read (carriage returns
  // and all) instead of going into text(): a scan that runs ahead of its parse hands them over
  // only as far as the parse gets.
  void sendTextTo(std::string& bytes) { divertedText_ = &bytes; }

 private:
  void note(std::string_view bytes) {
    if (divertedText_ != nullptr) {
      divertedText_->append(bytes);
      return;
    }
    text_.append(bytes);
  }

  std::optional<std::size_t> readRaw(char* buf, std::size_t want);
  std::optional<char> peek();  // the next byte without consuming it; std::nullopt at the end
  void skip();

  ProgramSource source_;
  std::size_t position_ = 0;    // in the text
  std::optional<char> peeked_;  // a byte of the file read ahead
  bool failed_ = false;         // a read of the file failed
  SourceText text_;
  std::string* divertedText_ = nullptr;
};

}  // namespace vornix
