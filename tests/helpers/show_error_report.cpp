// Shows the uncaught-error report box with the title and text given, for the
// FLTK dialog tests: the program reaches the box only through the process end.
#include "ui/dialogs.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  levelswap::ui::ShowErrorReportBox(argv[1], argv[2]);
  levelswap::ui::ReleaseDialogs();
  return 0;
}
