#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "lsp/transport/byte_stream.h"

namespace vornix::testing {

// Hands out its chunks in order, never two in one read, and never has input waiting: the
// server treats the end of each chunk as a pause of the editor.
class ScriptedSource : public ByteSource {
 public:
  explicit ScriptedSource(std::vector<std::string> chunks) : chunks_(std::move(chunks)) {}

  // Called with the index of each chunk before its first byte is handed out.
  std::function<void(std::size_t)> beforeChunk;

  std::size_t read(char* buffer, std::size_t capacity) override {
    while (chunk_ < chunks_.size() && offset_ == chunks_[chunk_].size()) {
      ++chunk_;
      offset_ = 0;
    }
    if (chunk_ == chunks_.size()) return 0;
    if (offset_ == 0 && beforeChunk) beforeChunk(chunk_);
    std::size_t count = std::min(capacity, chunks_[chunk_].size() - offset_);
    std::memcpy(buffer, chunks_[chunk_].data() + offset_, count);
    offset_ += count;
    return count;
  }
  bool hasPendingInput() override { return false; }

 private:
  std::vector<std::string> chunks_;
  std::size_t chunk_ = 0;
  std::size_t offset_ = 0;
};

// Keeps everything written, or only counts it.
class StringSink : public ByteSink {
 public:
  explicit StringSink(bool keep = true) : keep_(keep) {}
  bool write(std::string_view bytes) override {
    if (keep_) this->bytes.append(bytes);
    written += bytes.size();
    return true;
  }
  std::string bytes;
  std::size_t written = 0;

 private:
  bool keep_;
};

}  // namespace vornix::testing
