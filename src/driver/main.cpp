#include <iostream>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/keyboard.h"
#include "driver/run.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  vornix::RealFileSystem fs;
  vornix::TerminalKeyboard keyboard;
  int status = vornix::runProgram(arguments, fs, keyboard, std::cout);
  std::cout.flush();
  return status;
}
