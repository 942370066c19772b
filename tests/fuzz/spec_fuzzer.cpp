// Feeds arbitrary bytes to the specification loader as the content of a specification file:
// the document limits, the XML library's parse, the declaration readers and the declaration
// table. When the bytes load, a fixed micro-program is checked against the declarations
// (scanner, parser, checks, generalized operators, log writer).
//
// Each input also holds the limit walk to the library's own parser: the deepest nesting and the
// most attributes on one element that the walk finds must be those of the tree the library
// builds. A difference stops the fuzzer.

#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "frontend/check_program.h"
#include "frontend/scanner_failure.h"
#include "report/log_writer.h"
#include "specification/declaration_table.h"
#include "specification/document_shape.h"
#include "specification/general_library.h"
#include "specification/spec_loader.h"
#include "support/xml_tree_shape.h"

namespace vornix::testing {
namespace {

// The bundled example's micro-program: registers, memory, flags, ports, a parameter, races,
// generalized operators and names the declarations may or may not hold.
constexpr char kProgram[] =
    "Micro Instructions:\nY1 = y1 y2\nY2 = y3 y4\nY3 = y5 y6\nY4 = y7 y8\nY5 = y9 y10 y11\n"
    "Y6 = y12 y13\n\nMicro Operations:\ny1: mar := pc\ny2: pc := pc + 1\ny3: mdr := mem[mar]\n"
    "y4: ir := mdr\ny5: acc := acc + mdr\ny6: zf := acc(15)\ny7: data_out := acc\n"
    "y8: acc := data_out\ny9: tmp := acc\ny10: halt\ny11: reset\ny12: irq := 1\n"
    "y13: flags := x\"0F\"\n\nLogical Conditions: File Draw\nx1: zf\nx2: acc = 0\nx3: carry\n"
    "x4: ir(15-12) = op\nx5: tmp <= '0101'\n";

// Swallows everything written to it.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void requireWalkMatchesLibrary(const std::string& bytes) {
  std::vector<char> text(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
  text.insert(text.end(), 1 + vornix::kShapeTextPadding, '\0');
  TiXmlDocument document;
  document.Parse(text.data());
  const TreeShape shape = treeShape(document);
  constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
  const bool depthAgrees =
      !vornix::findShapeViolation(text.data(), {shape.depth, kAny, kAny}) &&
      (shape.depth == 0 || vornix::findShapeViolation(text.data(), {shape.depth - 1, kAny, kAny}));
  const bool attributesAgree =
      !vornix::findShapeViolation(text.data(), {kAny, shape.attributes, kAny}) &&
      (shape.attributes == 0 ||
       vornix::findShapeViolation(text.data(), {kAny, shape.attributes - 1, kAny}));
  if (!depthAgrees || !attributesAgree) {
    std::fprintf(stderr, "limit walk disagrees with the library: depth %zu, attributes %zu\n",
                 shape.depth, shape.attributes);
    std::abort();
  }
}

void checkExample(const vornix::DeclarationTable& declarations) {
  static const vornix::GeneralLibrary library{"", {"halt", "nop"}, {"halt", "nop"}};
  NullBuffer nullBuffer;
  std::ostream console(&nullBuffer);
  vornix::CheckResult result = vornix::checkProgram(vornix::ProgramSource::fromText(kProgram),
                                                    declarations, library, console);
  std::ostringstream log;
  vornix::writeLogHeader(*result.store, log);
  vornix::writeReport(*result.store, log);
}

}  // namespace
}  // namespace vornix::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The library parses without limits here: keep the input small enough for its recursion.
  constexpr std::size_t kLargestCompared = 1 << 16;
  if (size <= kLargestCompared) vornix::testing::requireWalkMatchesLibrary(bytes);

  vornix::testing::NullBuffer nullBuffer;
  std::ostream console(&nullBuffer);
  vornix::DeclarationTable declarations;
  if (vornix::loadSpecificationText(declarations, bytes, console))
    vornix::testing::checkExample(declarations);
  return 0;
}
