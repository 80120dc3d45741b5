// The marker reader on any file: each input is written to a file of its own
// (in /dev/shm when there is one, so no disk is worn) and read back through
// the real open, read and close. Line 1 must be the bytes before the first
// CR or Ctrl-Z, and the set the streaming reader names must be what the
// integer text rule makes of that whole line.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "levelsets/errors.h"
#include "levelsets/marker_line.h"
#include "levelsets/set_numbers.h"
#include "platform/marker_file.h"

namespace levelswap::fuzz {
namespace {

std::string MarkerPathForThisProcess() {
  const std::filesystem::path shm = "/dev/shm";
  const auto folder =
      std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
  return (folder / ("levelswap-fuzz-" + std::to_string(getpid()) + ".xdt")).string();
}

std::optional<SetNumber> SetOf(const std::string& line) {
  try {
    return SetNumberFromText(line);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

std::optional<SetNumber> CurrentSetOf(const std::string& path) {
  try {
    return platform::ReadMarkerSet(path);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

}  // namespace
}  // namespace levelswap::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace levelswap;
  using namespace levelswap::fuzz;
  static const std::string path = MarkerPathForThisProcess();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  // Line 1 ends at the first CR or Ctrl-Z; the streaming reader must name
  // the set that the integer text rule makes of that whole line.
  const std::string line(bytes.substr(0, bytes.find_first_of("\r\x1a")));
  Check(MarkerLinePartOf(bytes).bytes == line, "line 1 ends at CR or Ctrl-Z");
  Check(CurrentSetOf(path) == SetOf(line), "the set is the line's integer text");
  std::filesystem::remove(path);
  return 0;
}
