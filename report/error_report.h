// The uncaught-error report: what it says about an error and where the error
// arose, put into words the same way on both platforms.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace levelswap::report {

// An error as the report describes it.
struct ErrorFacts {
  std::string kind;     // "EConvertError", "EAccessViolation", "std::bad_alloc"
  std::string message;  // may be empty
  const void* address;  // where it arose; nullptr when unknown
};

// Our own errors give their class name, message and address. Any other C++
// error gives its type's demangled name, an empty message and no address:
// nothing cheap tells where it was thrown.
ErrorFacts FactsOfError(std::exception_ptr error);

// Processor faults the error handling turns into reports.
enum class Fault {
  kDivByZero,
  kIntOverflow,
  kStackOverflow,
  kPrivilegedInstruction,
  kIllegalInstruction,
  kBusError,
  kFloatDivByZero,
  kFloatOverflow,
  kFloatUnderflow,
  kFloatInvalid,
};

// A fault of the instruction at instruction, other than an access violation.
ErrorFacts FactsOfFault(Fault fault, const void* instruction);

enum class MemoryAccess { kRead, kWrite, kExecute };

// The instruction at instruction could not access target:
// "Access violation at address 0040123A. Read of address 00000000", the
// addresses in as many digits as a pointer has.
ErrorFacts FactsOfAccessViolation(const void* instruction, MemoryAccess access, const void* target);

// A Windows exception code no fault above stands for: "External exception C000001D".
ErrorFacts FactsOfExternalException(std::uint32_t code, const void* address);

// Where an address lies as the report shows it.
struct CodeLocation {
  std::string modulePath;      // the executable or library holding it
  std::uint32_t shownAddress;  // its offset there, cut to 32 bits
};

// The module holding address and the offset from the module's load address.
// An address in no module counts as the program's own, shown as its distance
// from 0x1000 (the usual start of a program's code); nullptr is shown as 0.
CodeLocation LocateCode(const void* address);

// The report's text: string 65511 of the string table filled with the kind,
// the module's name after its last separator, the shown address in eight
// upper-case hexadecimal digits, the message and an end mark ("." unless the
// message is empty or already ends in one), cut to 1023 characters.
std::string ErrorReportText(std::string_view kind, std::string_view modulePath, char pathSeparator,
                            std::uint32_t shownAddress, std::string_view message);

// Where code lies: the loaded module (executable or library) that holds an
// address, as each platform's loader knows it; nothing when no module does.
// One implementation per platform, with LoadTableString below.
struct LoadedModule {
  std::string path;            // its file
  std::uintptr_t loadAddress;  // where it is mapped
};
std::optional<LoadedModule> ModuleHolding(const void* address);

// The string numbered id of the program's string table; "" when it has none.
// One implementation per platform: a resource on Windows, built in elsewhere.
std::string LoadTableString(unsigned id);

// The report's title: string 65512 of the string table.
std::string ErrorReportTitle();

// The report of the error, located with LocateCode: its title and text.
struct ErrorReport {
  std::string title;
  std::string text;
};
ErrorReport ComposeErrorReport(const ErrorFacts& facts);

}  // namespace levelswap::report
