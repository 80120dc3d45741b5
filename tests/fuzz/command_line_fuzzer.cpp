// The command-line tokenizer on any bytes: the first argument it yields is
// never longer than the limit, holds no quote (quotes only group), and is
// made of the command line's own bytes in their order.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "levelsets/command_line.h"

namespace levelswap::fuzz {
namespace {

bool IsSubsequence(std::string_view part, std::string_view whole) {
  std::size_t at = 0;
  for (char c : part) {
    at = whole.find(c, at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

}  // namespace
}  // namespace levelswap::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace levelswap;
  using namespace levelswap::fuzz;
  const std::string_view commandLine(reinterpret_cast<const char*>(data), size);
  const std::string argument = FirstArgumentOfCommandLine(commandLine);
  Check(argument.size() <= kMaxArgumentLength, "the argument is cut at its limit");
  Check(argument.find('"') == std::string::npos, "quotes are dropped");
  Check(IsSubsequence(argument, commandLine), "the argument's bytes come from the line in order");
  return 0;
}
