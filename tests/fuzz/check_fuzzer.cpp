// Feeds arbitrary bytes to the whole check pipeline as the text of a micro-program: scanner,
// parser, linking, the element checks, the generalized operator check and the log writer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string_view>

#include "frontend/check_program.h"
#include "frontend/scanner_failure.h"
#include "report/log_writer.h"
#include "specification/declaration_table.h"
#include "specification/element_declaration.h"
#include "specification/general_library.h"

namespace vornix::testing {
namespace {

// Swallows everything written to it; keeps the token trace from costing string growth.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void declare(vornix::DeclarationTable& table, const char* name, std::int32_t width,
             std::int32_t size, vornix::ElementKind kind) {
  table.addDeclaration(std::make_unique<vornix::ElementDeclaration>(name, width, size, kind));
}

// A small machine: registers, a memory, flags, ports of both directions and a parameter.
void fillDeclarations(vornix::DeclarationTable& table) {
  using vornix::ElementKind;
  declare(table, "acc", 16, 0, ElementKind::Variable);
  declare(table, "pc", 12, 0, ElementKind::Variable);
  declare(table, "ir", 16, 0, ElementKind::Variable);
  declare(table, "mar", 12, 0, ElementKind::Variable);
  declare(table, "mdr", 16, 0, ElementKind::Variable);
  declare(table, "mem", 16, 4096, ElementKind::Variable);
  declare(table, "tmp", 8, 0, ElementKind::Variable);
  declare(table, "zf", 1, 0, ElementKind::Signal);
  declare(table, "cf", 1, 0, ElementKind::Signal);
  declare(table, "data_in", 16, 0, ElementKind::InputPort);
  declare(table, "data_out", 16, 0, ElementKind::OutputPort);
  declare(table, "irq", 1, 0, ElementKind::InputPort);
  table.setDeclaration(
      std::make_unique<vornix::ElementDeclaration>("op", 3, 0, ElementKind::FunctionParameter));
}

// Loaded once: every input is checked against the same declarations and operators, as the
// language server checks every edit of a document.
struct Fixture {
  Fixture() {
    fillDeclarations(declarations);
    library.operators = {"halt", "dump", "nop"};
    library.names = {"halt", "dump", "nop"};
  }
  vornix::DeclarationTable declarations;
  vornix::GeneralLibrary library;
};

}  // namespace
}  // namespace vornix::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vornix::testing::Fixture fixture;
  vornix::testing::NullBuffer nullBuffer;
  std::ostream console(&nullBuffer);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    vornix::CheckResult result = vornix::checkProgram(
        vornix::ProgramSource::fromText(text), fixture.declarations, fixture.library, console);
    std::ostringstream log;
    vornix::writeLogHeader(*result.store, log);
    vornix::writeReport(*result.store, log);
  } catch (const vornix::ScannerFailure&) {
    // A fatal scanner error is an answer too.
  }
  return 0;
}
