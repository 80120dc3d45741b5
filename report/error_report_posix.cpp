// What the Linux program's report needs from its platform.
#include <dlfcn.h>
#include <link.h>

#include "levelsets/texts.h"
#include "platform/files.h"
#include "report/error_report.h"

namespace levelswap::report {

// The Linux program has no resources: its string table is built in.
std::string LoadTableString(unsigned id) {
  switch (id) {
    case LEVELSWAP_IDS_ERROR_REPORT_TEXT: return LEVELSWAP_ERROR_REPORT_TEXT;
    case LEVELSWAP_IDS_ERROR_REPORT_TITLE: return LEVELSWAP_ERROR_REPORT_TITLE;
  }
  return "";
}

// Where code lies, from the dynamic loader's view of the process.
std::optional<LoadedModule> ModuleHolding(const void* address) {
  Dl_info info;
  link_map* module = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0) return {};
  const auto loadAddress = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  // The loader names the program itself "" in its list, and dli_fname would
  // be argv[0], which may be any link to it: ProgramPath asks the kernel
  // first. Where neither the kernel nor argv[0] leads to the file, argv[0]
  // still names the program better than nothing.
  if (module != nullptr && module->l_name[0] != '\0')
    return LoadedModule{info.dli_fname, loadAddress};
  try {
    return LoadedModule{platform::ProgramPath(), loadAddress};
  } catch (...) {
    return LoadedModule{info.dli_fname ? info.dli_fname : "", loadAddress};
  }
}

}  // namespace levelswap::report
