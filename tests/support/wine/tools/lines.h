// Standard input and output, a line at a time. They go around the C library, which would hold up
// the end of the program for a thread that is still waiting for a line.
#pragma once

#include <optional>
#include <string>

#include "platform/windows/win32.h"

namespace mirel {

inline std::optional<std::string> read_line() {
  std::string line;
  char byte = 0;
  for (DWORD size; ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &size, nullptr) && size;) {
    if (byte == '\n') return line;
    line += byte;
  }
  return std::nullopt;
}

inline void write_line(std::string line) {
  line += '\n';
  DWORD size = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), line.size(), &size, nullptr);
}

}  // namespace mirel
