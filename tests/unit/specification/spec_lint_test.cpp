#include "specification/spec_lint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornix {
namespace {

std::string document(const std::string& declarations, const std::string& functions = "") {
  return "<external_specifications>\n<functional_spesifications>\n<declarations>\n" + declarations +
         "</declarations>\n" + functions +
         "</functional_spesifications>\n</external_specifications>\n";
}

// "rule row:column message [nearest]" of each finding.
std::vector<std::string> lint(const std::string& bytes) {
  std::vector<std::string> out;
  for (const SpecFinding& f : lintSpecification(bytes)) {
    std::string line = std::to_string(static_cast<int>(f.rule)) + ' ' + std::to_string(f.row) +
                       ':' + std::to_string(f.column) + ' ' + f.message;
    if (!f.nearest.empty()) line += " [" + f.nearest + "]";
    out.push_back(line);
  }
  return out;
}

using Lines = std::vector<std::string>;

TEST(SpecLint, ACleanDocumentHasNoFindings) {
  EXPECT_EQ(lint(document("<variable name=\"acc\" width=\"8\"/>\n<port name=\"p\" width=\"1\" "
                          "direction=\"in\"/>\n")),
            Lines{});
}

TEST(SpecLint, UnknownElementsAndAttributesWithTheNearestName) {
  EXPECT_EQ(
      lint(document("<varible name=\"acc\" width=\"8\"/>\n<signal name=\"s\" bits=\"8\"/>\n")),
      (Lines{"0 4:1 element 'varible' is not read here [variable]",
             "2 5:1 signal 's' is dropped: it has no width",
             "1 5:18 attribute 'bits' of 'signal' is not read"}));
}

TEST(SpecLint, ValuesReadDifferentlyAndDroppedDeclarations) {
  EXPECT_EQ(lint(document("<port name=\"p\" width=\"8 bits\" direction=\"input\"/>\n"
                          "<port name=\"q\" width=\"1\" direction=\"out\"/>\n")),
            (Lines{"2 4:16 width '8 bits' is read as 8",
                   "2 4:31 direction 'input' is neither 'in' nor 'out': port 'p' is dropped",
                   "2 5:1 port 'q' is dropped: an earlier declaration of its kind failed"}));
}

TEST(SpecLint, ParametersOfOneNameAndFailedLoads) {
  EXPECT_EQ(lint(document("",
                          "<functions>\n<func name=\"f\">\n<param name=\"a\" width=\"1\"/>\n"
                          "<param name=\"A\" width=\"2\"/>\n</func>\n</functions>\n")),
            (Lines{"3 8:1 parameter 'a' is declared again: the one read last stays"}));
  EXPECT_EQ(
      lint(document("<variable name=\"acc\" width=\"8\"/>\n<signal name=\"Acc\" width=\"1\"/>\n")),
      (Lines{"4 5:1 element 'acc' was already declared"}));
  EXPECT_EQ(
      lint("<external_specifications>\n<functional_specifications/>\n</external_specifications>\n"),
      (Lines{"4 1:1 functional specifications are missing",
             "0 2:1 element 'functional_specifications' is not read here "
             "[functional_spesifications]"}));
  EXPECT_EQ(lint("<a>\n<b>\n</a>\n").size(), 1u);
}

}  // namespace
}  // namespace vornix
