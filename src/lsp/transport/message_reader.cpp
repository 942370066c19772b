#include "lsp/transport/message_reader.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <string_view>

namespace vornix {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::string_view kLengthHeader = "content-length:";

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Where "Content-Length:" starts in the line, letter case ignored.
std::size_t findLengthHeader(std::string_view line) {
  auto matches = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
  };
  auto found =
      std::search(line.begin(), line.end(), kLengthHeader.begin(), kLengthHeader.end(), matches);
  return found == line.end() ? std::string_view::npos
                             : static_cast<std::size_t>(found - line.begin());
}

// A decimal count without sign, or nothing when the text is not one or does not fit.
std::optional<std::size_t> parseLength(std::string_view text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

}  // namespace

MessageReader::Frame MessageReader::next() {
  Frame frame;
  std::size_t length = 0;
  switch (readHeaders(length, frame.problem)) {
    case HeaderOutcome::End:
      frame.status = Status::End;
      return frame;
    case HeaderOutcome::Unusable:
      frame.status = Status::Malformed;
      return frame;
    case HeaderOutcome::Length:
      break;
  }
  if (length > limits_.maxBodyBytes) {
    std::size_t dropped = take(length, nullptr);
    frame.status = dropped == length ? Status::TooLarge : Status::End;
    frame.problem = "a message of " + std::to_string(length) + " bytes is over the limit of " +
                    std::to_string(limits_.maxBodyBytes) + " bytes";
    return frame;
  }
  std::size_t received = take(length, &frame.body);
  if (received < length) {
    frame.status = Status::End;
    frame.body.clear();
    frame.problem = "the input ended after " + std::to_string(received) + " of the " +
                    std::to_string(length) + " bytes of a message";
    return frame;
  }
  frame.status = Status::Message;
  return frame;
}

MessageReader::HeaderOutcome MessageReader::readHeaders(std::size_t& length, std::string& problem) {
  std::optional<std::size_t> declared;
  bool sawLine = false;
  bool invalid = false;
  std::size_t headerBytes = 0;
  std::string line;
  for (;;) {
    bool oversized = false;
    if (!readLine(line, oversized)) {
      if (sawLine || !line.empty()) problem = "the input ended inside a message header";
      return HeaderOutcome::End;
    }
    if (line.empty() && !oversized) {
      if (!sawLine) continue;  // blank lines between messages
      break;
    }
    sawLine = true;
    headerBytes += line.size() + 2;
    if (oversized || headerBytes > limits_.maxHeaderBytes) {
      problem =
          "a message header is longer than " + std::to_string(limits_.maxHeaderBytes) + " bytes";
      invalid = true;
      continue;
    }
    std::size_t at = findLengthHeader(line);
    if (at == std::string_view::npos) continue;  // another header, or garbage
    auto value = parseLength(trim(std::string_view(line).substr(at + kLengthHeader.size())));
    if (!value || (declared && *declared != *value)) {
      problem = "unusable Content-Length header: " + line.substr(at);
      invalid = true;
      continue;
    }
    declared = value;
  }
  if (invalid) return HeaderOutcome::Unusable;
  if (!declared) {
    problem = "a message header without Content-Length";
    return HeaderOutcome::Unusable;
  }
  length = *declared;
  return HeaderOutcome::Length;
}

// One line without its line end. A line over the header limit is read to its end but only
// its beginning is kept, and `oversized` is set. False when the input ends first.
bool MessageReader::readLine(std::string& line, bool& oversized) {
  line.clear();
  for (;;) {
    std::size_t newline = buffer_.find('\n', begin_);
    std::size_t end = newline == std::string::npos ? buffer_.size() : newline;
    std::size_t keep = std::min(end - begin_, limits_.maxHeaderBytes + 1 - line.size());
    line.append(buffer_, begin_, keep);
    if (end - begin_ > keep) oversized = true;
    begin_ = end;
    if (newline != std::string::npos) {
      ++begin_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > limits_.maxHeaderBytes) oversized = true;
      return true;
    }
    if (!fill()) return false;
  }
}

// Reads more input into the buffer; false at the end of the input.
bool MessageReader::fill() {
  if (begin_ == buffer_.size()) {
    buffer_.clear();
    begin_ = 0;
  } else if (begin_ > kReadChunk) {
    buffer_.erase(0, begin_);
    begin_ = 0;
  }
  std::size_t old = buffer_.size();
  buffer_.resize(old + kReadChunk);
  std::size_t count = source_.read(buffer_.data() + old, kReadChunk);
  buffer_.resize(old + count);
  return count > 0;
}

// Consumes up to `wanted` bytes, appending them to `target` unless it is null; returns how
// many there were before the input ended.
std::size_t MessageReader::take(std::size_t wanted, std::string* target) {
  std::size_t taken = 0;
  while (taken < wanted) {
    if (begin_ == buffer_.size() && !fill()) break;
    std::size_t count = std::min(wanted - taken, buffer_.size() - begin_);
    if (target) target->append(buffer_, begin_, count);
    begin_ += count;
    taken += count;
  }
  return taken;
}

}  // namespace vornix
