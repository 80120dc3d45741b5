// The program's string table, looked up by number: a string-table resource
// on Windows, a table built into the program elsewhere. Numbers and texts are
// in string_ids.h.
#pragma once

#include <string>

namespace levelswap::report {

// The string numbered id; "" when the table has none.
std::string LoadTableString(unsigned id);

}  // namespace levelswap::report
