// The Linux program's dialog module as a file, looked at before it is
// loaded. dlopen maps a shared object's segments where its program headers
// say they lie in the file, and it maps them even when the file ends before
// they do (a copy cut short by a full disk or an interrupted install): the
// first touch of a page past the end then kills the process with SIGBUS,
// inside dlopen, where nothing of the program can answer it.
#pragma once

#include <string>

namespace levelswap::ui {

// Why the file at path, an ELF shared object of this program's own class,
// cannot be loaded because it ends before a segment its program headers
// name, in dlerror's words ("<path>: file too short ..."); "" otherwise,
// above all for what is no such file (missing, a folder, another class or
// kind), which dlopen refuses by itself, with its own reason, before it maps
// anything.
std::string WhyModuleFileIsCutShort(const std::string& path);

}  // namespace levelswap::ui
