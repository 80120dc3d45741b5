// Numbers and texts of the program's string table. The Windows program reads
// them from its string-table resource (app/LevelSwap.rc, which includes this
// file), the Linux program from string_table_posix.cpp. Plain macros, because
// windres reads this file too.
#pragma once

// Filled with the error's kind, module name, shown address, message and end
// mark; %p stands for the eight hexadecimal digits of the shown address.
#define LEVELSWAP_IDS_ERROR_REPORT_TEXT 65511
#define LEVELSWAP_ERROR_REPORT_TEXT "Exception %s in module %s at %p.\n%s%s"

#define LEVELSWAP_IDS_ERROR_REPORT_TITLE 65512
#define LEVELSWAP_ERROR_REPORT_TITLE "Application Error"
