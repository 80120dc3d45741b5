// The one place the Windows API header is included. Everything Windows-only
// includes this instead, so the macros that tame it are set once.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
