// The application window: the program's one top-level window. It is never
// seen itself (zero size), but it owns every dialog, so the program has
// exactly one taskbar button, labelled with the application title.
#pragma once

#include <string>

#include "platform/windows_api.h"

namespace levelswap::ui {

// The application window, created on the first call; raises if it cannot be.
HWND ApplicationWindow();

// Destroys the application window if it was ever created.
void DestroyApplicationWindow();

}  // namespace levelswap::ui
