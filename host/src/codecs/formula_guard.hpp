#pragma once
// Spreadsheets run a cell that starts with =, +, -, @, TAB or CR as a
// formula. Exported text that starts so gets a leading apostrophe, which the
// spreadsheet shows as nothing; an import takes it off again. Text that
// itself starts with apostrophes and then one of those gets one more, so
// every text survives export and import unchanged.

#include <string>
#include <string_view>

namespace gavelry::codecs {

// `text` as it may stand in an exported cell.
std::string guard_formula(std::string_view text);

// A cell as read from a file, with the guard's apostrophe taken off.
std::string_view unguard_formula(std::string_view cell);

}  // namespace gavelry::codecs
