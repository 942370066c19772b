#pragma once

#include <string>

#include "protocol_session.h"

namespace vornix::testing {

// A small machine in real files: proj/prog/cpu.spec beside the program, proj/general/halt.txt.
// The program itself only lives in the editor.
inline constexpr char kSpecification[] = R"(<?xml version="1.0"?>
<external_specifications>
  <functional_spesifications>
    <declarations>
      <variable name="acc" width="16"/>
      <signal name="zf" width="1"/>
      <port name="data_in" width="16" direction="in"/>
    </declarations>
    <functions>
      <func name="alu"><param name="op" width="3"/></func>
    </functions>
  </functional_spesifications>
</external_specifications>
)";

// Line 2 lists y3 twice (a race for the stand-in checker), line 7 uses the undeclared carry,
// line 8 too after a two-byte character, line 11 writes zf in capitals (a warning).
inline constexpr char kProgram[] =
    "Micro Instructions:\n"
    "Y1 = y1 y2\n"
    "Y2 = y3 y3\n"
    "\n"
    "Micro Operations:\n"
    "y1: acc := acc + data_in\n"
    "y2: halt\n"
    "y3: carry := 1\n"
    "y4: \xC3\xA9 := Carry\n"
    "\n"
    "Logical Conditions: File Draw\n"
    "x1: ZF\n"
    "x2: op\n";

class ServerFixture : public ::testing::Test {
 protected:
  ServerFixture() {
    tree_.write("proj/prog/cpu.spec", kSpecification);
    tree_.write("proj/general/halt.txt", "halt\n");
    uri_ = tree_.uri("proj/prog/prog.txt");
  }

  // The codes of the diagnostics of one publication, in order.
  static std::vector<std::string> codes(const json& publication) {
    std::vector<std::string> found;
    for (const json& diagnostic : publication["diagnostics"]) found.push_back(diagnostic["code"]);
    return found;
  }

  TemporaryTree tree_;
  RealFileSystem fs_;
  ProtocolSession session_{fs_};
  std::string uri_;
};

}  // namespace vornix::testing
