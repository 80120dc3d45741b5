/*
 * Turns an error into the title and text of its report. A C++ exception, a processor fault or a
 * system code is first reduced to ErrorFacts: a kind, a message and an address. ComposeErrorReport
 * then resolves the address to a module and an offset, and fills the string table's format with
 * the results. No state is kept between calls, so the steps depend only on their arguments, the
 * string table and the modules loaded at that moment.
 */
#include "report/error_report.h"

#include <cxxabi.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <typeinfo>

#include "levelsets/errors.h"
#include "levelsets/texts.h"
#include "platform/files.h"

namespace levelswap::report {
namespace {

// Where an address in no module is measured from: the usual start of a
// program's code.
constexpr std::uintptr_t kProgramCodeStart = 0x1000;

// The report is the last word of a failing run, so it raises nothing: a
// program whose file cannot be told is named "".
std::string ProgramPathForReport() {
  try {
    return platform::ProgramPath();
  } catch (...) {
    return {};
  }
}

constexpr std::size_t kMaxReportLength = 1023;

// Upper-case hexadecimal in exactly digits digits, higher ones dropped.
std::string Hex(std::uint64_t value, int digits) {
  std::string text(digits, '0');
  // Fills from the right, four bits a digit, so short values keep their leading zeros: 0x1A2 gives
  // "01A2" in four digits and "A2" in two.
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[i] = "0123456789ABCDEF"[value & 15];
  return text;
}

std::string PointerHex(const void* address) {
  return Hex(reinterpret_cast<std::uintptr_t>(address), 2 * sizeof(void*));
}

// printf's %p differs between C libraries, so the format is filled here:
// each %s or %p takes the next of args as it is.
std::string FillFormat(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string text;
  auto arg = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A '%' before any other character, or at the very end, is copied as plain text. There is no
    // "%%" escape.
    const bool placeholder =
        format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'p');
    // Once args run out, further placeholders stay in the text as written. Inserted text is not
    // scanned again, so a "%s" inside a message cannot take the next argument.
    if (placeholder && arg != args.end()) {
      text += *arg++;
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

// The result is a view into path, so path's storage must outlive it. A path without a separator is
// returned whole.
std::string_view NameAfterLastSeparator(std::string_view path, char separator) {
  const auto last = path.rfind(separator);
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, hence free as the deleter. On failure the mangled
  // name is used instead.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? name.get() : type.name();
}

// The type of the exception being handled right now, inside a catch block.
std::string CurrentExceptionTypeName() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  return type ? DemangledName(*type) : "";
}

struct FaultWords {
  const char* kind;
  const char* message;
};

// The words are string literals, so the pointers stay valid after the return. The line after the
// switch answers for values outside the enumeration.
FaultWords WordsOf(Fault fault) {
  switch (fault) {
    case Fault::kDivByZero: return {"EDivByZero", "Division by zero"};
    case Fault::kIntOverflow: return {"EIntOverflow", "Arithmetic overflow"};
    case Fault::kStackOverflow: return {"EStackOverflow", "Stack overflow"};
    case Fault::kPrivilegedInstruction: return {"EPrivilege", "Privileged instruction"};
    case Fault::kIllegalInstruction: return {"EExternalException", "Illegal instruction"};
    case Fault::kBusError: return {"EExternalException", "Bus error"};
    case Fault::kFloatDivByZero: return {"EZeroDivide", "Floating point division by zero"};
    case Fault::kFloatOverflow: return {"EOverflow", "Floating point overflow"};
    case Fault::kFloatUnderflow: return {"EUnderflow", "Floating point underflow"};
    case Fault::kFloatInvalid: return {"EInvalidOp", "Invalid floating point operation"};
  }
  return {"EExternalException", "External exception"};
}

const char* WordFor(MemoryAccess access) {
  switch (access) {
    case MemoryAccess::kRead: return "Read";
    case MemoryAccess::kWrite: return "Write";
    case MemoryAccess::kExecute: return "Execution";
  }
  return "Access";
}

}  // namespace

ErrorFacts FactsOfError(std::exception_ptr error) {
  try {
    // Rethrowing is the way to reach the object behind an exception_ptr; error must not be null.
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message(), e.Address()};
  } catch (...) {
    // The type name has to be asked for inside this handler, while the exception still counts as
    // the current one.
    return {CurrentExceptionTypeName(), "", nullptr};
  }
}

ErrorFacts FactsOfFault(Fault fault, const void* instruction) {
  const FaultWords words = WordsOf(fault);
  return {words.kind, words.message, instruction};
}

ErrorFacts FactsOfAccessViolation(const void* instruction, MemoryAccess access,
                                  const void* target) {
  return {"EAccessViolation",
          "Access violation at address " + PointerHex(instruction) + ". " + WordFor(access) +
              " of address " + PointerHex(target),
          instruction};
}

ErrorFacts FactsOfExternalException(std::uint32_t code, const void* address) {
  return {"EExternalException", "External exception " + Hex(code, 8), address};
}

std::string ErrorReportText(std::string_view kind, std::string_view modulePath, char pathSeparator,
                            std::uint32_t shownAddress, std::string_view message) {
  const bool needsEndMark = !message.empty() && !message.ends_with('.');
  // The views in the list may point to temporaries such as Hex's result; these live until the
  // whole statement ends, and FillFormat returns a string of its own.
  std::string text = FillFormat(LoadTableString(LEVELSWAP_IDS_ERROR_REPORT_TEXT),
                                {kind, NameAfterLastSeparator(modulePath, pathSeparator),
                                 Hex(shownAddress, 8), message, needsEndMark ? "." : ""});
  // The cut comes after the filling, so an overlong message loses its tail, end mark included.
  if (text.size() > kMaxReportLength) text.resize(kMaxReportLength);
  return text;
}

std::string ErrorReportTitle() { return LoadTableString(LEVELSWAP_IDS_ERROR_REPORT_TITLE); }

CodeLocation LocateCode(const void* address) {
  // The subtraction is done at pointer width and only then cut: 0x401234 in a module loaded at
  // 0x400000 gives 0x1234.
  const auto offset = [address](std::uintptr_t base) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address) - base);
  };
  // Tested before the subtraction below, which would wrap 0 - 0x1000 round to FFFFF000.
  if (address == nullptr) return {ProgramPathForReport(), 0};
  if (const auto module = ModuleHolding(address))
    return {module->path, offset(module->loadAddress)};
  return {ProgramPathForReport(), offset(kProgramCodeStart)};
}

ErrorReport ComposeErrorReport(const ErrorFacts& facts) {
  const CodeLocation where = LocateCode(facts.address);
  return {ErrorReportTitle(),
          ErrorReportText(facts.kind, where.modulePath, platform::kPathSeparator,
                          where.shownAddress, facts.message)};
}

}  // namespace levelswap::report
