// Feeds arbitrary bytes to the language server as its input stream: the message reader splits
// them into frames (in pieces of a size taken from the first byte, so that headers and bodies
// break at every place), and every frame goes through the whole dispatch, the documents and
// the checker, with an in-memory file system that holds no specification.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string_view>

#include "lsp/transport/byte_stream.h"
#include "lsp/workspace/program_checker.h"
#include "lsp/server_loop.h"
#include "support/fake_file_system.h"

namespace vornix::testing {
namespace {

class PieceSource : public vornix::ByteSource {
 public:
  PieceSource(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    std::size_t count = std::min({capacity, piece_, bytes_.size()});
    std::memcpy(buffer, bytes_.data(), count);
    bytes_.remove_prefix(count);
    return count;
  }
  bool hasPendingInput() override { return false; }

 private:
  std::string_view bytes_;
  std::size_t piece_;
};

class DiscardingSink : public vornix::ByteSink {
 public:
  bool write(std::string_view) override { return true; }
};

}  // namespace
}  // namespace vornix::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  vornix::testing::PieceSource input(
      std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), piece);
  vornix::testing::DiscardingSink output;
  vornix::ProgramChecker checker;
  vornix::testing::FakeFileSystem fs("/w/p");
  fs.addDirectory("/w/p");
  std::ostream log(nullptr);
  vornix::serveLanguageProtocol(input, output, checker, fs, log);
  return 0;
}
