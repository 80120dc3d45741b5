// What the Windows program's report needs from its platform.
#include "platform/windows_api.h"
#include "report/error_report.h"

namespace levelswap::report {

// The string-table resource, so the texts can be changed in the executable
// without building it again.
std::string LoadTableString(unsigned id) {
  // Ample for the table's short strings; a longer one would come back cut.
  char buffer[1024];
  const int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  return std::string(buffer, length > 0 ? length : 0);
}

// Where code lies, from the memory manager's view of the process.
std::optional<LoadedModule> ModuleHolding(const void* address) {
  // An image is mapped as one allocation, so the allocation base of committed
  // memory holding code is the module handle of its executable or DLL.
  MEMORY_BASIC_INFORMATION memory;
  if (VirtualQuery(address, &memory, sizeof memory) == 0 || memory.State != MEM_COMMIT) return {};
  char path[MAX_PATH + 1];
  const DWORD length =
      GetModuleFileNameA(static_cast<HMODULE>(memory.AllocationBase), path, sizeof path);
  if (length == 0) return {};
  return LoadedModule{std::string(path, length),
                      reinterpret_cast<std::uintptr_t>(memory.AllocationBase)};
}

}  // namespace levelswap::report
