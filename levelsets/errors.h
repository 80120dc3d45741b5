// The program's own error classes. Every failure travels as one of these,
// carrying its message and the code address where it was raised, so that the
// uncaught-error report can say where things went wrong.
#pragma once

#include <string>
#include <utility>

namespace levelswap {

class Exception {
 public:
  Exception(std::string message, const void* address)
      : message_(std::move(message)), address_(address) {}
  virtual ~Exception() = default;

  // The name the uncaught-error report shows as the error's kind.
  virtual const char* ClassName() const { return "Exception"; }
  const std::string& Message() const { return message_; }
  // Just after the call that raised the error, or the faulting instruction.
  const void* Address() const { return address_; }

 private:
  std::string message_;
  const void* address_;
};

// A text that is not integer text.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
  EConvertError(std::string message, std::string cause, const void* address)
      : Exception(std::move(message), address), cause_(std::move(cause)) {}
  const char* ClassName() const override { return "EConvertError"; }
  // Why the text names no set, in words for the user, where the message
  // alone would not show it (a marker line); empty otherwise.
  const std::string& Cause() const { return cause_; }

 private:
  std::string cause_;
};

// Opening, reading or closing a file failed; carries the system error code.
class EInOutError : public Exception {
 public:
  EInOutError(std::string message, int errorCode, const void* address)
      : Exception(std::move(message), address), errorCode_(errorCode) {}
  const char* ClassName() const override { return "EInOutError"; }
  int ErrorCode() const { return errorCode_; }

 private:
  int errorCode_;
};

// Throws E built from args plus the address just after the call to Raise, so
// the error points into the function that decided to fail. Kept out of line:
// inlined, it would have no call to return to.
//
// The GCC pieces that give the report its address: noinline and
// __builtin_return_address here, which clang has too; noinline on the
// integer conversion (set_numbers.cpp), which its errors point into; and in
// the top-level CMakeLists.txt, -fno-reorder-blocks-and-partition on that
// conversion, whose raising path GCC would otherwise move to a cold section
// that the report could not name as the function's.
template <class E, class... Args>
[[noreturn]] __attribute__((noinline)) void Raise(Args&&... args) {
  throw E(std::forward<Args>(args)..., __builtin_return_address(0));
}

}  // namespace levelswap
