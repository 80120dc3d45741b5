// Dialog templates built in memory, so the program carries no dialog
// resources: the header, then one item per control, in the layout that
// CreateDialogIndirectParam reads. Sizes and places are in dialog units.
#pragma once

#include <string_view>
#include <vector>

#include "platform/windows_api.h"

namespace levelswap::ui {

// The predefined control classes, by the ordinals a template names them with.
enum class ControlClass : WORD { kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082 };

struct DialogControl {
  ControlClass controlClass;
  WORD id = 0;
  DWORD style = 0;  // WS_CHILD and WS_VISIBLE are added
  DWORD exStyle = 0;
  short x = 0, y = 0, width = 0, height = 0;
  std::string_view text = {};
};

// The font a template gives its dialog (DS_SETFONT).
struct DialogFont {
  WORD points;
  std::string_view face;
};

class DialogTemplate {
 public:
  // width and height are the client area's. A font, when given, sets
  // DS_SETFONT and is what the dialog units are measured in.
  DialogTemplate(DWORD style, short width, short height, std::string_view title,
                 const DialogFont* font = nullptr);

  // Controls take the focus with Tab in the order they are added.
  void Add(const DialogControl& control);

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void AppendDword(DWORD value);
  void AppendText(std::string_view text);  // as UTF-16, with its terminator
  void AlignToDword();

  std::vector<WORD> words_;
};

}  // namespace levelswap::ui
