// Where code lies, from the memory manager's view of the process.
#include "error_report.h"
#include "windows_api.h"

namespace levelswap::ui {
namespace {

// Where an address in no module is measured from.
constexpr std::uintptr_t kProgramCodeStart = 0x1000;

std::string ModulePath(HMODULE module) {
  char path[MAX_PATH + 1];
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  return std::string(path, length);
}

std::uint32_t ShownOffset(const void* address, std::uintptr_t base) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address) - base);
}

}  // namespace

CodeLocation LocateCode(const void* address) {
  // An image is mapped as one allocation, so the allocation base of committed
  // memory holding code is the module handle of its executable or DLL.
  MEMORY_BASIC_INFORMATION memory;
  if (VirtualQuery(address, &memory, sizeof memory) != 0 && memory.State == MEM_COMMIT) {
    const auto module = static_cast<HMODULE>(memory.AllocationBase);
    std::string path = ModulePath(module);
    if (!path.empty()) {
      return {std::move(path),
              ShownOffset(address, reinterpret_cast<std::uintptr_t>(memory.AllocationBase))};
    }
  }
  return {ModulePath(nullptr), address == nullptr ? 0 : ShownOffset(address, kProgramCodeStart)};
}

}  // namespace levelswap::ui
