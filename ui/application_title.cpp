#include "ui/application_title.h"

#include "levelsets/errors.h"
#include "levelsets/texts.h"
#include "platform/files.h"

namespace levelswap::ui {

std::string ApplicationTitle(std::string_view executablePath) {
  const auto folderEnd = executablePath.find_last_of("\\/");
  std::string_view name =
      folderEnd == std::string_view::npos ? executablePath : executablePath.substr(folderEnd + 1);
  name = name.substr(0, name.find('.'));
  std::string title(name);
  // ASCII only: the title is 8-bit text in no particular code page.
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

std::string ProgramTitle() {
  try {
    return ApplicationTitle(platform::ProgramPath());
  } catch (const EInOutError&) {
    // Linux without /proc, started by a name that leads to no file (exec -a):
    // the message is still titled, with the program's own name.
    return texts::kProgramName;
  }
}

}  // namespace levelswap::ui
