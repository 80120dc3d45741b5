// Shows the uncaught-error report box with the title and text given, for the
// GUI tests: the program reaches the box only through the process end.
#include "user_windows.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  levelswap::ui::ShowErrorReportBox(argv[1], argv[2]);
  levelswap::ui::ReleaseWindows();
  return 0;
}
