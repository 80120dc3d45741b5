// The dialogs of the Linux program. They are drawn by the dialog module
// (dialog_module_fltk.cpp), loaded on first use from beside the program, so
// that a run which shows no dialog pays for no toolkit and no display. With
// no display the dialogs fall back to the terminal and standard error.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "levelsets/errors.h"
#include "platform/program_path.h"
#include "ui/application_title.h"
#include "ui/dialogs.h"
#include "ui/fltk/dialog_module.h"

namespace levelswap::ui {
namespace {

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// Beside the program in the build folder; under lib/levelswap once installed.
std::vector<std::string> DialogModulePaths() {
  const std::string folder = FolderOf(ProgramPath());
  return {folder + LEVELSWAP_DIALOG_MODULE, folder + "../lib/levelswap/" LEVELSWAP_DIALOG_MODULE};
}

// The module stays loaded until the process ends: unloading it would run the
// toolkit's static destructors after its display is gone.
const LevelswapDialogs& LoadDialogModule() {
  std::string firstError;
  for (const std::string& path : DialogModulePaths()) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      if (firstError.empty()) firstError = dlerror();
      continue;
    }
    const auto entry =
        reinterpret_cast<const LevelswapDialogs* (*)()>(dlsym(module, kLevelswapDialogsEntry));
    const LevelswapDialogs* dialogs = entry ? entry() : nullptr;
    if (dialogs == nullptr || dialogs->version != kLevelswapDialogsVersion) {
      Raise<Exception>("the window module " + path + " does not fit this program");
    }
    return *dialogs;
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
const LevelswapDialogs* dialogsOnDisplay = nullptr;
bool displayDecided = false;

const LevelswapDialogs* DialogsOnDisplay() {
  if (displayDecided) return dialogsOnDisplay;
  displayDecided = true;
  if (!DisplayNamed()) return nullptr;
  const LevelswapDialogs& dialogs = LoadDialogModule();
  if (dialogs.openDisplay(ApplicationTitle(ProgramPath()).c_str())) dialogsOnDisplay = &dialogs;
  return dialogsOnDisplay;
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
  const LevelswapDialogs* dialogs = DialogsOnDisplay();
  if (dialogs == nullptr) return AskOnTerminal(caption, prompt, initialText);
  const char* answer = nullptr;
  switch (dialogs->showSetPrompt(caption.c_str(), prompt.c_str(), initialText.c_str(), &answer)) {
    case kLevelswapDialogConfirmed: return answer;
    case kLevelswapDialogClosed: return initialText;
    case kLevelswapDialogFailed: break;
  }
  RaiseWindowFailed(caption);
}

void ShowFailureMessage(const std::string& text) {
  const LevelswapDialogs* dialogs = DialogsOnDisplay();
  const std::string title = ApplicationTitle(ProgramPath());
  if (dialogs == nullptr) {
    std::cerr << title << ": " << text << "\n";
  } else if (dialogs->showMessage(title.c_str(), text.c_str(), 0) == kLevelswapDialogFailed) {
    RaiseWindowFailed(title);
  }
}

// The report is the last word of a failing run, so it raises nothing: when
// no box can be shown, standard error carries it.
void ShowErrorReportBox(const std::string& title, const std::string& text) {
  const LevelswapDialogs* dialogs = nullptr;
  try {
    dialogs = DialogsOnDisplay();
  } catch (const Exception& e) {
    std::cerr << e.Message() << "\n";
  }
  if (dialogs == nullptr ||
      dialogs->showMessage(title.c_str(), text.c_str(), 1) == kLevelswapDialogFailed) {
    std::cerr << title << "\n" << text << "\n";
  }
}

void ReleaseDialogs() {
  if (dialogsOnDisplay != nullptr) dialogsOnDisplay->closeDisplay();
  dialogsOnDisplay = nullptr;
}

}  // namespace levelswap::ui
