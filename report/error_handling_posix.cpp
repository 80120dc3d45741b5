// The fault handlers of the Linux program, which show the uncaught-error
// report (the process end is process_end_posix.cpp).
//
// Faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL) are reported straight from their
// signal handler: throwing out of a handler is not sound, and returning would
// only run the faulting instruction again. The handler runs on a stack of its
// own, so a stack overflow can be reported too. Showing the report allocates
// and may open a window, which a signal handler strictly must not do; after a
// fault the process is lost anyway, and it ends right after the report.
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>

#include "report/error_handling.h"
#include "report/error_report.h"

namespace levelswap::report {
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Room for the report itself to run after the program's stack overflowed.
alignas(16) char faultStack[256 * 1024];

// An access this close to the stack pointer that faults has run into the
// guard below the stack: the stack has overflowed.
constexpr std::uintptr_t kStackOverflowReach = 64 * 1024;

// What the processor saved at the fault.
struct FaultRegisters {
  const void* instruction;
  std::uintptr_t stackPointer;
  unsigned long pageFaultCode;  // x86: bit 1 set for a write, bit 4 for a fetch
};

FaultRegisters RegistersAtFault(const ucontext_t& context) {
  const auto& r = context.uc_mcontext.gregs;
#if defined(__x86_64__)
  return {reinterpret_cast<const void*>(r[REG_RIP]), static_cast<std::uintptr_t>(r[REG_RSP]),
          static_cast<unsigned long>(r[REG_ERR])};
#elif defined(__i386__)
  return {reinterpret_cast<const void*>(r[REG_EIP]), static_cast<std::uintptr_t>(r[REG_ESP]),
          static_cast<unsigned long>(r[REG_ERR])};
#else
#error "Name this processor's instruction pointer, stack pointer and fault code registers."
#endif
}

MemoryAccess AccessOf(unsigned long pageFaultCode) {
  if (pageFaultCode & 0x10) return MemoryAccess::kExecute;
  if (pageFaultCode & 0x2) return MemoryAccess::kWrite;
  return MemoryAccess::kRead;
}

bool IsStackOverflow(const void* target, std::uintptr_t stackPointer) {
  const auto address = reinterpret_cast<std::uintptr_t>(target);
  const std::uintptr_t distance =
      address > stackPointer ? address - stackPointer : stackPointer - address;
  return distance < kStackOverflowReach;
}

Fault ArithmeticFault(int code) {
  switch (code) {
    case FPE_INTDIV: return Fault::kDivByZero;
    case FPE_INTOVF: return Fault::kIntOverflow;
    case FPE_FLTDIV: return Fault::kFloatDivByZero;
    case FPE_FLTOVF: return Fault::kFloatOverflow;
    case FPE_FLTUND: return Fault::kFloatUnderflow;
    default: return Fault::kFloatInvalid;
  }
}

ErrorFacts FactsOfSignal(int signal, const siginfo_t& info, const ucontext_t& context) {
  const FaultRegisters registers = RegistersAtFault(context);
  switch (signal) {
    case SIGSEGV:
      if (IsStackOverflow(info.si_addr, registers.stackPointer)) {
        return FactsOfFault(Fault::kStackOverflow, registers.instruction);
      }
      return FactsOfAccessViolation(registers.instruction, AccessOf(registers.pageFaultCode),
                                    info.si_addr);
    case SIGFPE: return FactsOfFault(ArithmeticFault(info.si_code), registers.instruction);
    case SIGILL: {
      const bool privileged = info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG;
      return FactsOfFault(privileged ? Fault::kPrivilegedInstruction : Fault::kIllegalInstruction,
                          registers.instruction);
    }
    default: return FactsOfFault(Fault::kBusError, registers.instruction);
  }
}

void OnFault(int signal, siginfo_t* info, void* context) {
  ShowReportAndEnd(FactsOfSignal(signal, *info, *static_cast<const ucontext_t*>(context)));
}

}  // namespace

void InstallErrorHandling() {
  stack_t stack{};
  stack.ss_sp = faultStack;
  stack.ss_size = sizeof faultStack;
  sigaltstack(&stack, nullptr);

  struct sigaction action {};
  action.sa_sigaction = OnFault;
  // One report only: a fault while reporting finds the system's default
  // action (SA_RESETHAND) or, for the other fault signals, a blocked signal,
  // and either way the kernel ends the process.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : kFaultSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kFaultSignals) sigaction(signal, &action, nullptr);
}

}  // namespace levelswap::report
