// Where code lies: the loaded module (executable or library) that holds an
// address, as each platform's loader knows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace levelswap::report {

struct LoadedModule {
  std::string path;            // its file
  std::uintptr_t loadAddress;  // where it is mapped
};

// The module holding address; nothing when no module does. One
// implementation per platform (code_location_win.cpp, _posix.cpp).
std::optional<LoadedModule> ModuleHolding(const void* address);

}  // namespace levelswap::report
