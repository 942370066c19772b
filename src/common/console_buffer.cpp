#include "common/console_buffer.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "common/write_all.h"

namespace vornix {
namespace {

// Pieces of this size and more are written without a copy into the buffer.
constexpr std::size_t kDirectWrite = std::size_t{1} << 14;
// Full buffers handed to the writer and not yet written, at most.
constexpr std::size_t kQueuedBuffers = 8;

}  // namespace

struct ConsoleBuffer::Writer {
  struct Piece {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
  };
  std::mutex mutex;
  std::condition_variable queued;   // a piece to write, or the writer is to stop
  std::condition_variable written;  // a piece was written
  std::deque<Piece> pieces;
  std::vector<std::unique_ptr<char[]>> spare;
  bool writing = false;
  bool stopping = false;
  std::thread thread;
};

ConsoleBuffer::ConsoleBuffer(int fd, std::size_t capacity)
    : fd_(fd), capacity_(capacity), storage_(std::make_unique_for_overwrite<char[]>(capacity)) {
  setp(storage_.get(), storage_.get() + capacity_);
}

ConsoleBuffer::~ConsoleBuffer() {
  stopWriter();
  drain();
}

void ConsoleBuffer::startWriter() {
  if (writer_) return;
  writer_ = std::make_unique<Writer>();
  writer_->thread = std::thread([this] { writeHandedOver(); });
}

void ConsoleBuffer::stopWriter() {
  if (!writer_) return;
  handOver();
  {
    std::lock_guard lock(writer_->mutex);
    writer_->stopping = true;
  }
  writer_->queued.notify_one();
  writer_->thread.join();
  writer_.reset();
}

bool ConsoleBuffer::writesToRegularFile() const {
  struct stat status {};
  return ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
}

void ConsoleBuffer::writeHandedOver() {
  Writer& writer = *writer_;
  std::unique_lock lock(writer.mutex);
  for (;;) {
    writer.queued.wait(lock, [&] { return writer.stopping || !writer.pieces.empty(); });
    if (writer.pieces.empty()) return;
    Writer::Piece piece = std::move(writer.pieces.front());
    writer.pieces.pop_front();
    writer.writing = true;
    lock.unlock();
    if (!failed_ && !writeAll(fd_, std::string_view(piece.bytes.get(), piece.size))) {
      failed_ = true;
    }
    lock.lock();
    writer.spare.push_back(std::move(piece.bytes));
    writer.writing = false;
    writer.written.notify_one();
  }
}

void ConsoleBuffer::handOver() {
  const auto size = static_cast<std::size_t>(pptr() - pbase());
  if (size == 0 || failed_) {
    setp(storage_.get(), storage_.get() + capacity_);
    return;
  }
  Writer& writer = *writer_;
  {
    std::unique_lock lock(writer.mutex);
    writer.pieces.push_back({std::move(storage_), size});
    writer.queued.notify_one();
    writer.written.wait(lock, [&] { return writer.pieces.size() < kQueuedBuffers; });
    if (!writer.spare.empty()) {
      storage_ = std::move(writer.spare.back());
      writer.spare.pop_back();
    }
  }
  if (!storage_) storage_ = std::make_unique_for_overwrite<char[]>(capacity_);
  setp(storage_.get(), storage_.get() + capacity_);
}

void ConsoleBuffer::waitWritten() {
  Writer& writer = *writer_;
  std::unique_lock lock(writer.mutex);
  writer.written.wait(lock, [&] { return writer.pieces.empty() && !writer.writing; });
}

bool ConsoleBuffer::drain() {
  if (writer_) {
    handOver();
    return !failed_;
  }
  if (!failed_ &&
      !writeAll(fd_, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())))) {
    failed_ = true;
  }
  setp(storage_.get(), storage_.get() + capacity_);
  return !failed_;
}

void ConsoleBuffer::appendLineSlow(std::string_view prefix, std::string_view text) {
  appendSlow(prefix);
  appendSlow(text);
  appendSlow("\n");
}

void ConsoleBuffer::appendSlow(std::string_view text) {
  while (!text.empty()) {
    std::size_t room = static_cast<std::size_t>(epptr() - pptr());
    if (room == 0) {
      drain();
      room = capacity_;
    }
    const std::size_t part = std::min(room, text.size());
    if (!failed_) std::memcpy(pptr(), text.data(), part);
    pbump(static_cast<int>(part));
    text.remove_prefix(part);
  }
}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize ConsoleBuffer::xsputn(const char* text, std::streamsize count) {
  const std::string_view bytes(text, static_cast<std::size_t>(count));
  // A piece as large as a good part of the buffer (a trace scanned ahead) is written from where
  // it is, after what is buffered: copying it first would only cost time. A writer needs its
  // own copy, the caller's bytes may go once this returns.
  if (!writer_ && bytes.size() >= std::min(capacity_, kDirectWrite)) {
    if (drain() && !writeAll(fd_, bytes)) failed_ = true;
    return failed_ ? 0 : count;
  }
  appendSlow(bytes);
  return failed_ ? 0 : count;
}

int ConsoleBuffer::sync() {
  if (!drain()) return -1;
  if (writer_) waitWritten();
  return failed_ ? -1 : 0;
}

BackgroundConsoleWrites::BackgroundConsoleWrites(std::ostream& stream)
    : buffer_(dynamic_cast<ConsoleBuffer*>(stream.rdbuf())) {
  if (buffer_ && !buffer_->writesToRegularFile()) buffer_ = nullptr;
  if (buffer_) buffer_->startWriter();
}

BackgroundConsoleWrites::~BackgroundConsoleWrites() {
  if (buffer_) buffer_->stopWriter();
}

}  // namespace vornix
