// Faults on purpose, after putting the program's error handling in place, so
// the tests can see each kind of fault reported: the first argument names
// the fault. Ends with 2 when it names none.
#include <cstring>
#include <new>

#include "report/error_handling.h"

namespace {

int ReadNull() {
  volatile int* volatile nowhere = nullptr;
  return *nowhere;
}

int WriteNull() {
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
  return 0;
}

// Both volatile: gcc turns a division of a known 1 into comparisons.
int DivideByZero() {
  volatile int dividend = 1;
  volatile int zero = 0;
  return dividend / zero;
}

// Never false; volatile, so the compiler cannot call the recursion endless.
volatile bool keepRecursing = true;

// Each call keeps a block on the stack that the optimizer cannot drop.
__attribute__((noinline)) int Overflow(volatile char* previous) {
  volatile char block[4096];
  block[0] = previous[0];
  return keepRecursing ? Overflow(block) + block[1] : 0;
}

int ExecuteIllegalInstruction() { __builtin_trap(); }

// A C++ error that is not one of the program's own.
int ThrowForeignError() {
  try {
    throw std::bad_alloc();
  } catch (...) {
    levelswap::report::ReportUncaughtError(std::current_exception());
  }
}

struct NamedFault {
  const char* name;
  int (*run)();
};

constexpr NamedFault kFaults[] = {
    {"read-null", ReadNull},
    {"write-null", WriteNull},
    {"divide", DivideByZero},
    {"stack",
     [] {
       volatile char start[1] = {0};
       return Overflow(start);
     }},
    {"illegal", ExecuteIllegalInstruction},
    {"bad-alloc", ThrowForeignError},
};

}  // namespace

int main(int argc, char** argv) {
  levelswap::report::InstallErrorHandling();
  for (const auto& fault : kFaults) {
    if (argc > 1 && std::strcmp(argv[1], fault.name) == 0) fault.run();
  }
  levelswap::report::EndProcess(2);
}
