// Where code lies, from the dynamic loader's view of the process.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>

#include "error_report.h"

namespace levelswap::ui {
namespace {

// Where an address in no module is measured from.
constexpr std::uintptr_t kProgramCodeStart = 0x1000;

std::string ProgramPath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  return length > 0 ? std::string(path, length) : "";
}

std::uint32_t ShownOffset(const void* address, std::uintptr_t base) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address) - base);
}

}  // namespace

CodeLocation LocateCode(const void* address) {
  Dl_info info;
  link_map* module = nullptr;
  if (address != nullptr &&
      dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) != 0) {
    // The loader names the program itself "" in its list, and dli_fname
    // would be argv[0], which may be any link to it: ask the kernel instead.
    const bool inProgram = module == nullptr || module->l_name[0] == '\0';
    return {inProgram ? ProgramPath() : info.dli_fname,
            ShownOffset(address, reinterpret_cast<std::uintptr_t>(info.dli_fbase))};
  }
  return {ProgramPath(), address == nullptr ? 0 : ShownOffset(address, kProgramCodeStart)};
}

}  // namespace levelswap::ui
