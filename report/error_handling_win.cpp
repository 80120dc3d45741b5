// The fault filter of the Windows program, which shows the uncaught-error
// report (the process end is process_end_win.cpp).
//
// Faults are reported straight from the unhandled-exception filter: the i686
// build uses DWARF-2 C++ exceptions, which cannot be thrown across the
// system's structured exception dispatch, so a fault never becomes a C++
// error. The filter only sees faults that nothing else handles.
#include "levelsets/switch_run.h"
#include "platform/windows_api.h"
#include "report/error_handling.h"
#include "report/error_report.h"
#include "report/process_end_win.h"

namespace levelswap::report {
namespace {

MemoryAccess AccessOf(ULONG_PTR accessCode) {
  switch (accessCode) {
    case 1: return MemoryAccess::kWrite;
    case 8: return MemoryAccess::kExecute;  // data execution prevention
    default: return MemoryAccess::kRead;
  }
}

ErrorFacts FactsOfException(const EXCEPTION_RECORD& record) {
  const void* at = record.ExceptionAddress;
  switch (record.ExceptionCode) {
    case EXCEPTION_ACCESS_VIOLATION:
      return FactsOfAccessViolation(at, AccessOf(record.ExceptionInformation[0]),
                                    reinterpret_cast<const void*>(record.ExceptionInformation[1]));
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return FactsOfFault(Fault::kDivByZero, at);
    case EXCEPTION_INT_OVERFLOW: return FactsOfFault(Fault::kIntOverflow, at);
    case EXCEPTION_STACK_OVERFLOW: return FactsOfFault(Fault::kStackOverflow, at);
    case EXCEPTION_PRIV_INSTRUCTION: return FactsOfFault(Fault::kPrivilegedInstruction, at);
    case EXCEPTION_ILLEGAL_INSTRUCTION: return FactsOfFault(Fault::kIllegalInstruction, at);
    case EXCEPTION_DATATYPE_MISALIGNMENT: return FactsOfFault(Fault::kBusError, at);
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return FactsOfFault(Fault::kFloatDivByZero, at);
    case EXCEPTION_FLT_OVERFLOW: return FactsOfFault(Fault::kFloatOverflow, at);
    case EXCEPTION_FLT_UNDERFLOW: return FactsOfFault(Fault::kFloatUnderflow, at);
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_INEXACT_RESULT: return FactsOfFault(Fault::kFloatInvalid, at);
    default: return FactsOfExternalException(record.ExceptionCode, at);
  }
}

DWORD WINAPI ReportFault(void* record) {
  ShowReportAndEnd(FactsOfException(*static_cast<const EXCEPTION_RECORD*>(record)));
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
  // A fault inside the report itself ends the process without a second one.
  static LONG reporting = 0;
  if (InterlockedExchange(&reporting, 1) != 0) ExitProcess(kExitAfterErrorReport);
  // After a stack overflow only a page or so of this thread's stack is left,
  // too little for a message box, so the report runs on a thread of its own
  // and ends the process from there; the record stays valid while this
  // thread waits.
  const HANDLE thread =
      CreateThread(nullptr, 0, ReportFault, exception->ExceptionRecord, 0, nullptr);
  if (thread != nullptr) WaitForSingleObject(thread, INFINITE);
  ShowReportAndEnd(FactsOfException(*exception->ExceptionRecord));
}

}  // namespace

void InstallErrorHandling() {
  filterBeforeTheReport = SetUnhandledExceptionFilter(OnUnhandledException);
}

}  // namespace levelswap::report
