// Prints the help text, for the test that compares it with the manual page and the README.
#include <iostream>

#include "driver/help_text.h"

int main() {
  std::cout << vornix::helpText();
  return 0;
}
