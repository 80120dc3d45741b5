// The Linux program's dialog module as a file, looked at before dlopen has
// it. dlopen maps a shared object's segments where its program headers say
// they lie in the file, and it maps them even when the file ends before
// they do (a copy cut short by a full disk or an interrupted install): the
// first touch of a page past the end then kills the process with SIGBUS,
// inside dlopen, where nothing of the program can answer it. And dlopen
// opens what it is given without a care for its kind: a FIFO in the
// module's place keeps it waiting for a writer for ever.
#pragma once

#include <string>

namespace levelswap::ui {

// Loads the module at path (dlopen, RTLD_NOW | RTLD_LOCAL) once a look at
// it says dlopen can: it opens without waiting, is a regular file, and
// holds every segment its program headers name. Only the ELF header and
// the program headers are read, however far into the file they claim to
// lie. Returns the module's handle; nullptr when it cannot be loaded, with
// why in dlerror's words ("<path>: reason"). Raises nothing.
void* LoadModuleFile(const std::string& path, std::string& why);

}  // namespace levelswap::ui
