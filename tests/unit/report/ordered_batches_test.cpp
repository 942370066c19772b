#include "report/ordered_batches.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/source_text.h"
#include "report/compiler_style.h"
#include "report/finding_renderer.h"
#include "report/json_report.h"
#include "report/sarif_report.h"
#include "support/sample_findings.h"

namespace vornix {
namespace {

struct Numbers {
  int first = 0;
  std::vector<int> squares;
};

TEST(OrderedBatches, ResultsAreTakenInTheOrderTheBatchesWereMade) {
  for (unsigned helpers : {0u, 1u, 3u}) {
    std::vector<int> taken;
    OrderedBatches<Numbers> batches(
        helpers,
        [](Numbers& batch) {
          for (int n = batch.first; n < batch.first + 10; ++n) batch.squares.push_back(n * n);
        },
        [&](Numbers& batch) {
          taken.insert(taken.end(), batch.squares.begin(), batch.squares.end());
        });
    for (int first = 0; first < 500; first += 10) {
      auto batch = std::make_unique<Numbers>();
      batch->first = first;
      batches.add(std::move(batch));
    }
    batches.finish();
    ASSERT_EQ(taken.size(), 500u) << helpers;
    for (int n = 0; n < 500; ++n) EXPECT_EQ(taken[n], n * n) << helpers;
  }
}

TEST(OrderedBatches, AFailedBatchFailsTheCallThatWouldTakeIt) {
  for (unsigned helpers : {0u, 2u}) {
    int taken = 0;
    OrderedBatches<Numbers> batches(
        helpers,
        [](Numbers& batch) {
          if (batch.first == 3) throw std::runtime_error("no room");
        },
        [&](Numbers&) { ++taken; });
    EXPECT_THROW(
        {
          for (int first = 0; first < 40; ++first) {
            auto batch = std::make_unique<Numbers>();
            batch->first = first;
            batches.add(std::move(batch));
          }
          batches.finish();
        },
        std::runtime_error)
        << helpers;
    EXPECT_EQ(taken, 3) << helpers;  // those before it, and none after
  }
}

// Many findings in several files, one of which the results first point into late (so that a
// batch made before an earlier one named it is numbered again), with related locations and
// suggestions.
std::vector<Finding> manyFindings() {
  std::vector<Finding> findings;
  for (int round = 0; round < 300; ++round) {
    for (Finding finding : testing::everyRuleFindings()) {
      finding.range.line += static_cast<std::uint32_t>(round % 7);
      if (round % 5 == 0) finding.suggestion = "acc";
      findings.push_back(std::move(finding));
    }
    if (round >= 150 && round < 200) {
      findings.push_back(
          testing::sampleFinding(Rule::UnknownOperator, "y9", "late", "late.txt", {2, 1, 2, 4}));
      findings.back().related = {{"later.txt", {1, 1, 1, 2}, "and here"}};
    }
  }
  return findings;
}

struct Outputs {
  std::string json;
  std::string sarif;
  std::string text;
};

Outputs renderAll(const std::vector<Finding>& findings, unsigned threads, unsigned helpers) {
  static const SourceText program = SourceText::of(testing::kSampleProgram);
  const SourceText specification;
  const SourceTexts sources{{"prog.txt", &program}};
  std::ostringstream json;
  std::ostringstream sarif;
  std::ostringstream text;
  const FindingList list(findings);
  JsonRenderer jsonRenderer(json, helpers);
  SarifRenderer sarifRenderer(sarif, &program, &specification, helpers);
  CompilerStyleRenderer textRenderer(text, list, sources, TextStyle{true, true}, helpers);
  FindingRenderer* renderers[] = {&jsonRenderer, &sarifRenderer, &textRenderer};
  renderFindings(list, RuleSettings{}, renderers, testing::sampleRun(), threads);
  return {json.str(), sarif.str(), text.str()};
}

// Taking the findings on several threads and writing them on helpers gives the bytes of the
// serial run, whatever the number of threads.
TEST(OrderedBatches, OutputsWrittenOnHelpersAreThoseWrittenInTurn) {
  const std::vector<Finding> findings = manyFindings();
  const Outputs serial = renderAll(findings, 1, 0);
  EXPECT_NE(serial.sarif.find("later.txt"), std::string::npos);
  for (auto [threads, helpers] : {std::pair{3u, 0u}, {1u, 2u}, {4u, 3u}}) {
    const Outputs parallel = renderAll(findings, threads, helpers);
    EXPECT_EQ(parallel.json, serial.json) << threads << " " << helpers;
    EXPECT_EQ(parallel.sarif, serial.sarif) << threads << " " << helpers;
    EXPECT_EQ(parallel.text, serial.text) << threads << " " << helpers;
  }
}

}  // namespace
}  // namespace vornix
