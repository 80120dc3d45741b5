// Faults on purpose, after putting the program's error handling in place, so
// the tests can see each kind of fault reported: the first argument names
// the fault. Ends with 2 when it names none.
#include <cstdint>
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

// The top page of the address space, which no program may read: the
// kernel's on 64-bit Linux (which reports the read as one the page's
// protection refused), nothing mapped for a 32-bit program.
int ReadTopPage() {
  volatile int* volatile top = reinterpret_cast<int*>(~std::uintptr_t{0} & ~std::uintptr_t{4095});
  return *top;
}

// A call through a pointer that leads to no code: the fault is in fetching
// the instruction there.
int CallNowhere() {
  int (*volatile nowhere)() = reinterpret_cast<int (*)()>(std::uintptr_t{16});
  return nowhere();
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
    {"read-top", ReadTopPage},
    {"call-nowhere", CallNowhere},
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
