#pragma once

#include <cstddef>
#include <cstring>
#include <streambuf>
#include <string>
#include <string_view>

#include "common/short_copy.h"

namespace vornix {

// A console held in memory: the bytes go into a string named by writeTo, grown as needed, with
// one room check a trace line as in the console's own buffer. A scan that runs ahead of its
// parse writes its trace here until the parse catches up with it.
class TraceBuffer : public std::streambuf {
 public:
  // Writes from here on go to `bytes`, from its start, until finish(). The string's size is
  // the room: it grows as needed and is never cut back, so that a string written again is not
  // filled again; size() tells how much of it was written.
  void writeTo(std::string& bytes);
  void finish();
  // The bytes written since writeTo.
  std::size_t size() const { return static_cast<std::size_t>(pptr() - pbase()); }

  // Appends prefix, text and a line feed.
  void appendLine(std::string_view prefix, std::string_view text) {
    const std::size_t length = prefix.size() + text.size() + 1;
    if (static_cast<std::size_t>(epptr() - pptr()) < length) makeRoom(length);
    char* at = pptr();
    copyShort(at, prefix.data(), prefix.size());
    copyShort(at + prefix.size(), text.data(), text.size());
    at[length - 1] = '\n';
    pbump(static_cast<int>(length));
  }

  // For lines written in place: where the next byte goes, with room for `more` bytes up to
  // end(); advanceTo keeps what was written up to `at`.
  char* room(std::size_t more) {
    if (static_cast<std::size_t>(epptr() - pptr()) < more) makeRoom(more);
    return pptr();
  }
  const char* begin() const { return pbase(); }
  const char* end() const { return epptr(); }
  void advanceTo(const char* at) { advance(static_cast<std::size_t>(at - pptr())); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;

 private:
  // Grows the string so that `more` bytes fit after those written.
  void makeRoom(std::size_t more);
  void advance(std::size_t count);

  std::string* bytes_ = nullptr;
};

}  // namespace vornix
