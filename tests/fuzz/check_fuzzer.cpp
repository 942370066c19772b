// Feeds arbitrary bytes to the whole check pipeline as the text of a micro-program: scanner,
// parser, linking, the element checks, the generalized operator check and the log writer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "driver/report_builder.h"
#include "driver/run.h"
#include "frontend/parser.h"
#include "frontend/parser_context.h"
#include "frontend/scanner.h"
#include "report/log_writer.h"
#include "specification/declaration_table.h"
#include "specification/element_declaration.h"
#include "specification/generalized_operators.h"

namespace {

// Swallows everything written to it; keeps the token trace from costing string growth.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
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

// A read-only stream over the bytes. An empty input becomes a one-byte stream positioned at
// its end, since an empty buffer cannot be opened everywhere.
std::unique_ptr<std::FILE, FileCloser> openInput(const std::uint8_t* data, std::size_t size) {
  static char empty = '\0';
  if (size == 0) {
    std::unique_ptr<std::FILE, FileCloser> input(fmemopen(&empty, 1, "r"));
    if (input) std::fseek(input.get(), 0, SEEK_END);
    return input;
  }
  // fmemopen does not write in "r" mode; the cast only satisfies its signature.
  void* buffer = const_cast<std::uint8_t*>(data);
  return std::unique_ptr<std::FILE, FileCloser>(fmemopen(buffer, size, "r"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto input = openInput(data, size);
  if (!input) return 0;

  NullBuffer nullBuffer;
  std::ostream parserOutput(&nullBuffer);

  vornix::ReportBuilder store("prog");
  vornix::DeclarationTable declarations;
  fillDeclarations(declarations);
  store.generalizedOperators = {"halt", "dump", "nop"};

  vornix::parserContainer = &store;
  vornix::parserDeclarations = &declarations;
  vornix::parserFailedElements = &store.failedElements;
  vornix::parserConsole = &parserOutput;
  vornix::scannerInput = input.get();
  vornix::restartScanner();

  int result = vornix::parseMicroProgram();
  store.syntaxErrors = result == 1 || !store.failedElements.empty();

  std::ostringstream log;
  std::ostringstream console;
  vornix::writeLogHeader(store, log);
  vornix::linkMicroInstructions(store);
  vornix::checkMicroElements(store);
  vornix::checkGeneralizedOperators(store, console);
  store.finishChecks(declarations);
  vornix::writeReport(store, log);

  // Nothing may keep pointing at this input's objects once they are gone.
  vornix::restartScanner();
  vornix::scannerInput = nullptr;
  vornix::parserContainer = nullptr;
  vornix::parserDeclarations = nullptr;
  vornix::parserFailedElements = nullptr;
  vornix::parserConsole = nullptr;
  return 0;
}
