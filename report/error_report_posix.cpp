// What the Linux program's report needs from its platform.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <string_view>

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

namespace {

// A module loaded through a descriptor it keeps open (the dialog module,
// see ui/module_file.h) is known to the loader as /proc/self/fd/N: the
// kernel says which file that is.
std::string PathOfLoadedFile(const char* name) {
  char path[4096];
  const ssize_t length =
      std::string_view(name).starts_with("/proc/self/fd/") ? readlink(name, path, sizeof path) : -1;
  return length > 0 && static_cast<std::size_t>(length) < sizeof path
             ? std::string(path, static_cast<std::size_t>(length))
             : name;
}

}  // namespace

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
    return LoadedModule{PathOfLoadedFile(info.dli_fname), loadAddress};
  try {
    return LoadedModule{platform::ProgramPath(), loadAddress};
  } catch (...) {
    return LoadedModule{info.dli_fname ? info.dli_fname : "", loadAddress};
  }
}

}  // namespace levelswap::report
