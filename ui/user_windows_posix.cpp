// The windows of the Linux program. They are drawn by the window module
// (windows_module_fltk.cpp), loaded on first use from beside the program, so
// that a run which shows no window pays for no toolkit and no display. With
// no display the windows fall back to the terminal and standard error.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "application_title.h"
#include "errors.h"
#include "user_windows.h"
#include "windows_module.h"

namespace levelswap::ui {
namespace {

std::string ExecutablePath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) Raise<Exception>("cannot find the program's own file");
    if (static_cast<std::size_t>(length) < buffer.size()) return {buffer.data(), buffer.data() + length};
    buffer.resize(buffer.size() * 2);
  }
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// Beside the program in the build folder; under lib/levelswap once installed.
std::vector<std::string> WindowsModulePaths() {
  const std::string folder = FolderOf(ExecutablePath());
  return {folder + LEVELSWAP_WINDOWS_MODULE, folder + "../lib/levelswap/" LEVELSWAP_WINDOWS_MODULE};
}

// The module stays loaded until the process ends: unloading it would run the
// toolkit's static destructors after its display is gone.
const LevelswapWindows& LoadWindowsModule() {
  std::string firstError;
  for (const std::string& path : WindowsModulePaths()) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      if (firstError.empty()) firstError = dlerror();
      continue;
    }
    const auto entry =
        reinterpret_cast<const LevelswapWindows* (*)()>(dlsym(module, kLevelswapWindowsEntry));
    const LevelswapWindows* windows = entry ? entry() : nullptr;
    if (windows == nullptr || windows->version != kLevelswapWindowsVersion) {
      Raise<Exception>("the window module " + path + " does not fit this program");
    }
    return *windows;
  }
  Raise<Exception>("cannot load the window module: " + firstError);
}

// FLTK 1.3 speaks X11 only; under Wayland it draws through XWayland, which
// sets DISPLAY as well.
bool DisplayNamed() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

// The module with its display open, or nullptr when there is no display.
// Decided once; raises when a display is named but the module is missing.
const LevelswapWindows* windowsOnDisplay = nullptr;
bool displayDecided = false;

const LevelswapWindows* WindowsOnDisplay() {
  if (displayDecided) return windowsOnDisplay;
  displayDecided = true;
  if (!DisplayNamed()) return nullptr;
  const LevelswapWindows& windows = LoadWindowsModule();
  if (windows.openDisplay(ApplicationTitle(ExecutablePath()).c_str())) windowsOnDisplay = &windows;
  return windowsOnDisplay;
}

[[noreturn]] void RaiseWindowFailed(const std::string& title) {
  Raise<Exception>("cannot show the window \"" + title + "\"");
}

// The set prompt as a question on the terminal: the line typed is the
// answer, the end of input cancels.
std::string AskOnTerminal(const std::string& caption, const std::string& prompt,
                          const std::string& initialText) {
  if (!isatty(STDIN_FILENO)) {
    Raise<Exception>("cannot ask \"" + prompt + "\": there is neither a display nor a terminal");
  }
  std::cerr << caption << "\n" << prompt << " [" << initialText << "] " << std::flush;
  std::string answer;
  if (std::getline(std::cin, answer)) return answer;
  std::cerr << "\n";
  return initialText;
}

}  // namespace

std::string ShowSetPrompt(const std::string& caption, const std::string& prompt,
                          const std::string& initialText) {
  const LevelswapWindows* windows = WindowsOnDisplay();
  if (windows == nullptr) return AskOnTerminal(caption, prompt, initialText);
  const char* answer = nullptr;
  switch (windows->showSetPrompt(caption.c_str(), prompt.c_str(), initialText.c_str(), &answer)) {
    case kLevelswapWindowConfirmed: return answer;
    case kLevelswapWindowClosed: return initialText;
    case kLevelswapWindowFailed: break;
  }
  RaiseWindowFailed(caption);
}

void ShowFailureMessage(const std::string& text) {
  const LevelswapWindows* windows = WindowsOnDisplay();
  const std::string title = ApplicationTitle(ExecutablePath());
  if (windows == nullptr) {
    std::cerr << title << ": " << text << "\n";
  } else if (windows->showMessage(title.c_str(), text.c_str(), 0) == kLevelswapWindowFailed) {
    RaiseWindowFailed(title);
  }
}

// The report is the last word of a failing run, so it raises nothing: when
// no box can be shown, standard error carries it.
void ShowErrorReportBox(const std::string& title, const std::string& text) {
  const LevelswapWindows* windows = nullptr;
  try {
    windows = WindowsOnDisplay();
  } catch (const Exception& e) {
    std::cerr << e.Message() << "\n";
  }
  if (windows == nullptr ||
      windows->showMessage(title.c_str(), text.c_str(), 1) == kLevelswapWindowFailed) {
    std::cerr << title << "\n" << text << "\n";
  }
}

void ReleaseWindows() {
  if (windowsOnDisplay != nullptr) windowsOnDisplay->closeDisplay();
  windowsOnDisplay = nullptr;
}

}  // namespace levelswap::ui
