// Faults while the process ends, after putting the program's error handling
// in place: the end's flush of every stream writes into one whose writer
// faults, so the tests see a fault during the end reported as well.
#include <stdio.h>

#include "report/error_handling.h"

namespace {

ssize_t WriteThatFaults(void*, const char*, size_t) {
  volatile int* volatile nowhere = nullptr;
  return *nowhere;
}

}  // namespace

int main() {
  levelswap::report::InstallErrorHandling();
  FILE* stream = fopencookie(nullptr, "w", {nullptr, WriteThatFaults, nullptr, nullptr});
  fputs("written at the end", stream);
  levelswap::report::EndProcess(2);
}
