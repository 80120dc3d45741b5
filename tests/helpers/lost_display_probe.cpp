// Drives the dialog module as the Linux program does, for the test of a
// display that goes away while a dialog is up. Shows the dialog its second
// argument names ("prompt" or "message") until the display goes, then calls
// each entry once more and prints what every call gave back. Usage:
//   lost_display_probe MODULE prompt|message
#include <dlfcn.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "ui/dialog_module.h"

namespace {

constexpr char kTitle[] = "Lost display probe";

const char* NameOf(LevelswapDialogResult result) {
  switch (result) {
    case kLevelswapDialogDisplayLost: return "display lost";
    case kLevelswapDialogFailed: return "failed";
    case kLevelswapDialogClosed: return "closed";
    case kLevelswapDialogConfirmed: return "confirmed";
  }
  return "unknown";
}

void Print(const char* call, LevelswapDialogResult result) {
  std::printf("%s: %s\n", call, NameOf(result));
  std::fflush(stdout);
}

const LevelswapDialogs* Load(const char* path) {
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return nullptr;
  const auto entry =
      reinterpret_cast<const LevelswapDialogs* (*)()>(dlsym(module, kLevelswapDialogsEntry));
  const LevelswapDialogs* dialogs = entry ? entry() : nullptr;
  return dialogs && dialogs->version == kLevelswapDialogsVersion ? dialogs : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  // As in the program: a write to a server that has gone fails as a write,
  // which Xlib reports as the lost connection, instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  const LevelswapDialogs* dialogs = Load(argv[1]);
  if (dialogs == nullptr) {
    std::fprintf(stderr, "cannot load the dialog module %s\n", argv[1]);
    return 2;
  }
  if (!dialogs->openDisplay("levelswap")) return 3;

  const char* answer = nullptr;
  const auto prompt = [&] { return dialogs->showSetPrompt(kTitle, "Which set?", "0", &answer); };
  const auto message = [&] { return dialogs->showMessage(kTitle, "Still here.", 0); };
  Print("first", std::string(argv[2]) == "prompt" ? prompt() : message());
  Print("prompt", prompt());
  Print("message", message());
  dialogs->closeDisplay();
  std::puts("display closed");
  return 0;
}
