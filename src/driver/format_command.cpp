#include "driver/format_command.h"

#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "common/file_system.h"
#include "common/log_file.h"
#include "driver/options.h"
#include "driver/run.h"
#include "frontend/program_formatter.h"

namespace vornix {
namespace {

constexpr char kStandardInput[] = "-";

class FormatRun {
 public:
  FormatRun(const Options& options, FileSystem& fs, std::istream& input, const Streams& streams)
      : options_(options), fs_(fs), input_(input), streams_(streams) {}

  int run() {
    if (options_.positionals.empty()) {
      streams_.err << "Vornix: --format needs a FILE ('-' for standard input)\n";
      return kNoLog;
    }
    bool allWell = true;
    for (const std::string& path : options_.positionals) allWell = formatOne(path) && allWell;
    streams_.out.flush();
    return allWell ? kLogWritten : kNoLog;
  }

 private:
  bool formatOne(const std::string& path) {
    const bool standardInput = path == kStandardInput;
    if (standardInput && options_.inPlace) {
      return fail("Vornix: standard input cannot be rewritten in place\n");
    }
    std::optional<std::string> text = standardInput ? readInput() : fs_.readRegularFile(path);
    if (!text) return fail("Vornix: cannot read '" + path + "'\n");
    const FormatResult result = formatProgram(*text);
    const std::string name = standardInput ? "<stdin>" : path;
    if (!result.ok) {
      return fail(name + ':' + std::to_string(result.line) + ':' + std::to_string(result.column) +
                  ": error: " + result.message + " (not formatted)\n");
    }
    const bool formatted = result.text == *text;
    if (options_.check) {
      if (!formatted) streams_.out << name << '\n';
      return formatted;
    }
    if (options_.inPlace) return formatted || rewrite(path, result.text);
    streams_.out << result.text;
    return true;
  }

  std::optional<std::string> readInput() {
    std::string text{std::istreambuf_iterator<char>(input_), std::istreambuf_iterator<char>()};
    if (input_.bad()) return std::nullopt;
    return text;
  }

  // Written beside the file and renamed over it once complete: a failed write leaves the file
  // as it was.
  bool rewrite(const std::string& path, const std::string& text) {
    LogFile file(path);
    if (!file) return fail("Vornix: cannot rewrite '" + path + "'\n");
    file << text;
    file.close();
    if (!file) return fail("Vornix: cannot rewrite '" + path + "'\n");
    return true;
  }

  bool fail(const std::string& line) {
    streams_.out.flush();  // keeps the two streams in order on one terminal
    streams_.err << line;
    return false;
  }

  const Options& options_;
  FileSystem& fs_;
  std::istream& input_;
  const Streams& streams_;
};

}  // namespace

int runFormat(const Options& options, FileSystem& fs, std::istream& input, const Streams& streams) {
  return FormatRun(options, fs, input, streams).run();
}

}  // namespace vornix
