/*
 * Checks how an error becomes the text of a report: facts are drawn from a C++ exception or a
 * fault, an address is turned into a module and an offset, and such parts are filled into the
 * report line. The stages are mostly tested apart, with inputs made here, so a failure points to
 * one of them. The tests of code addresses depend on the program being named report_tests and on
 * the Linux loader, which tells them where the program lies.
 */
#include "report/error_report.h"

#include <gtest/gtest.h>
#include <link.h>

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "levelsets/errors.h"
#include "support/expected_texts.h"

namespace levelswap::report {
namespace {

// The separator is passed in, so one build can check both Windows and Linux paths. The table also
// fixes the end mark: a dot is added unless the message is empty or already ends in one, so
// "Stop!" becomes "Stop!.".
TEST(ErrorReportText, FillsTheReportLine) {
  const struct {
    const char* what;
    const char* kind;
    const char* modulePath;
    char separator;
    std::uint32_t shownAddress;
    const char* message;
    std::string text;
  } cases[] = {
      {"the conversion error of a player's typo", "EConvertError", "LevelSwap.exe", '\\', 0x5AEC,
       "'abc' is not a valid integer value",
       test_support::ExpectedReport("EConvertError", "LevelSwap.exe", "00005AEC",
                                    "'abc' is not a valid integer value.")},
      {"a message ending in a dot gets no second one", "EInOutError", "LevelSwap.exe", '\\', 0,
       "Cannot open.",
       test_support::ExpectedReport("EInOutError", "LevelSwap.exe", "00000000", "Cannot open.")},
      {"an empty message leaves the line feed last", "std::bad_alloc", "levelswap", '/', 0, "",
       test_support::ExpectedReport("std::bad_alloc", "levelswap", "00000000", "")},
      {"any other last character gets the dot", "Exception", "levelswap", '/', 0, "Stop!",
       test_support::ExpectedReport("Exception", "levelswap", "00000000", "Stop!.")},
      {"the name after the last backslash", "E", "C:\\Games\\Brik\\LEVELSWAP.EXE", '\\', 0, "m",
       test_support::ExpectedReport("E", "LEVELSWAP.EXE", "00000000", "m.")},
      {"the name after the last slash, extension kept", "E", "/lib/x86_64/libc.so.6", '/', 0, "m",
       test_support::ExpectedReport("E", "libc.so.6", "00000000", "m.")},
      {"only the platform's separator counts", "E", "/opt/odd\\name", '/', 0, "m",
       test_support::ExpectedReport("E", "odd\\name", "00000000", "m.")},
      {"upper-case digits, zero-padded", "E", "p", '/', 0xABCDE, "m",
       test_support::ExpectedReport("E", "p", "000ABCDE", "m.")},
      {"all 32 bits", "E", "p", '/', 0xFFFFFFFF, "m",
       test_support::ExpectedReport("E", "p", "FFFFFFFF", "m.")},
      {"percent signs in the parts stay as they are", "E%s", "p%p", '/', 1, "100%",
       test_support::ExpectedReport("E%s", "p%p", "00000001", "100%.")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorReportText(c.kind, c.modulePath, c.separator, c.shownAddress, c.message), c.text)
        << c.what;
  }
}

TEST(ErrorReportText, IsCutAt1023Characters) {
  const std::string head = test_support::ExpectedReport("E", "p", "00000000", "");
  // The message lengths that make the whole text 1022, 1023 and 1024 long
  // with its end mark, and one far beyond.
  const struct {
    std::size_t messageLength;
    std::size_t textLength;
    // False when the cut falls before the dot: for a full length of 1024 the head and the message
    // already fill 1023 characters, and the dot would be the next.
    bool endsInDot;
  } cases[] = {
      {1022 - head.size() - 1, 1022, true},
      {1023 - head.size() - 1, 1023, true},
      {1024 - head.size() - 1, 1023, false},  // the cut takes the end mark
      {2000, 1023, false},
  };
  for (const auto& c : cases) {
    const std::string text = ErrorReportText("E", "p", '/', 0, std::string(c.messageLength, 'x'));
    EXPECT_EQ(text.size(), c.textLength) << c.messageLength;
    EXPECT_TRUE(text.starts_with(head));
    EXPECT_EQ(text.ends_with('.'), c.endsInDot) << c.messageLength;
  }
}

TEST(ErrorReportTitle, IsTheApplicationErrorString) {
  EXPECT_EQ(ErrorReportTitle(), test_support::kReportTitle);
}

// Has no std::exception base, so only its type can be reported; the expected name includes the
// unnamed namespace it lives in.
struct NotAnException {};

TEST(FactsOfError, OurErrorsTellWhereTheyWereRaised) {
  try {
    Raise<EConvertError>(std::string("'x' is not a valid integer value"));
  } catch (...) {
    // Taken inside the handler, because current_exception gives null once no exception is being
    // handled.
    const ErrorFacts facts = FactsOfError(std::current_exception());
    EXPECT_EQ(facts.kind, "EConvertError");
    EXPECT_EQ(facts.message, "'x' is not a valid integer value");
    // Just after the call to Raise, inside this test's code.
    ASSERT_NE(facts.address, nullptr);
    const CodeLocation where = LocateCode(facts.address);
    EXPECT_TRUE(where.modulePath.ends_with("/report_tests")) << where.modulePath;
  }
}

// These errors do not come from Raise and carry no address. Even the what() text of the
// runtime_error is left out: the message stays empty rather than "not shown".
TEST(FactsOfError, OtherErrorsGiveTheirTypeNameOnly) {
  const struct {
    std::exception_ptr error;
    const char* kind;
  } cases[] = {
      {std::make_exception_ptr(std::bad_alloc()), "std::bad_alloc"},
      {std::make_exception_ptr(std::runtime_error("not shown")), "std::runtime_error"},
      {std::make_exception_ptr(NotAnException()),
       "levelswap::report::(anonymous namespace)::NotAnException"},
      {std::make_exception_ptr(42), "int"},
  };
  for (const auto& c : cases) {
    const ErrorFacts facts = FactsOfError(c.error);
    EXPECT_EQ(facts.kind, c.kind);
    EXPECT_EQ(facts.message, "") << c.kind;
    EXPECT_EQ(facts.address, nullptr) << c.kind;
  }
}

// Pointers are written in as many digits as they have.
std::string PointerDigits(std::string low8) {
  // With 8-byte pointers 2 * 8 - 8 gives eight zeros, so 0040123A becomes 000000000040123A; with
  // 4-byte pointers nothing is added.
  return std::string(2 * sizeof(void*) - 8, '0') + low8;
}

TEST(FactsOfFault, AccessViolationSaysWhatWasAccessedWhere) {
  const auto instruction = reinterpret_cast<const void*>(0x40123A);
  const auto target = reinterpret_cast<const void*>(0xBEEF);
  const struct {
    MemoryAccess access;
    const char* word;
  } cases[] = {{MemoryAccess::kRead, "Read"},
               {MemoryAccess::kWrite, "Write"},
               {MemoryAccess::kExecute, "Execution"}};
  for (const auto& c : cases) {
    const ErrorFacts facts = FactsOfAccessViolation(instruction, c.access, target);
    EXPECT_EQ(facts.kind, "EAccessViolation");
    // The message itself has no closing dot; ErrorReportText adds one when it builds the report.
    EXPECT_EQ(facts.message, "Access violation at address " + PointerDigits("0040123A") + ". " +
                                 c.word + " of address " + PointerDigits("0000BEEF"));
    EXPECT_EQ(facts.address, instruction);
  }
}

TEST(FactsOfFault, AnUnknownWindowsExceptionShowsItsCode) {
  const ErrorFacts facts = FactsOfExternalException(0xC000001D, nullptr);
  EXPECT_EQ(facts.kind, "EExternalException");
  EXPECT_EQ(facts.message, "External exception C000001D");
}

// The load address of the program itself: the loader lists it first.
std::uintptr_t ProgramLoadAddress() {
  std::uintptr_t base = 0;
  // The lambda captures nothing, as it has to become a plain C callback, so the result travels
  // through the void pointer.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* found) {
        *static_cast<std::uintptr_t*>(found) = info->dlpi_addr;
        // A value other than zero ends the walk after the first entry; going on would overwrite
        // base with the addresses of the libraries.
        return 1;
      },
      &base);
  return base;
}

// Empty, as only its address is used: a place surely inside the program itself.
void CodeInThisProgram() {}

// Null and an address of no module are both reported under the program's name. For heap memory
// 0x1000 is taken off and the low 32 bits are kept: 0x555500003000 becomes 0x555500002000, shown
// as 0x2000.
TEST(LocateCode, NamesTheModuleAndTheOffsetInIt) {
  const auto heapBlock = std::make_unique<int>();
  // The expected offsets are worked out at run time, because the load address and the heap can
  // move from run to run.
  const auto code = reinterpret_cast<std::uintptr_t>(&CodeInThisProgram);
  const auto heap = reinterpret_cast<std::uintptr_t>(heapBlock.get());
  const struct {
    const char* what;
    const void* address;
    const char* moduleName;
    std::uint32_t shownAddress;
  } cases[] = {
      {"code of the program", reinterpret_cast<const void*>(code), "/report_tests",
       static_cast<std::uint32_t>(code - ProgramLoadAddress())},
      {"no address", nullptr, "/report_tests", 0},
      {"memory of no module counts from 0x1000", heapBlock.get(), "/report_tests",
       static_cast<std::uint32_t>(heap - 0x1000)},
  };
  for (const auto& c : cases) {
    const CodeLocation where = LocateCode(c.address);
    EXPECT_TRUE(where.modulePath.ends_with(c.moduleName)) << c.what << ": " << where.modulePath;
    EXPECT_EQ(where.shownAddress, c.shownAddress) << c.what;
  }
}

TEST(LocateCode, NamesALibraryByItsFile) {
  const CodeLocation where = LocateCode(reinterpret_cast<const void*>(&dl_iterate_phdr));
  EXPECT_TRUE(where.modulePath.ends_with("/libc.so.6")) << where.modulePath;
  // The exact offset depends on the installed library, so only a bound is checked: 16 << 20 is
  // 16777216, or 16 MiB.
  EXPECT_LT(where.shownAddress, 16u << 20) << "an offset within the library";
}

}  // namespace
}  // namespace levelswap::report
