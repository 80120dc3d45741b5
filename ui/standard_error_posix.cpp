#include "ui/standard_error_posix.h"

#include <cstdio>

namespace levelswap::ui {

void WriteToStandardError(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void WriteProgramLine(const std::string& line) {
  WriteToStandardError(LEVELSWAP_PROGRAM_NAME ": " + line + "\n");
}

}  // namespace levelswap::ui
