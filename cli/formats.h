// The command line's names for the library's table of formats
// (spcconv/formats.h): the options, the plan and the messages find a format
// by its name, its code or a file's extension.
#pragma once

#include <string_view>

#include "spcconv/formats.h"

namespace cli {

using Format = spcconv::FormatEntry;
using FormatId = spcconv::Format;

// A format by name or code, in any case; nullptr when there is none.
inline const Format* find_format(std::string_view name_or_code) { return spcconv::entry_named(name_or_code); }
// The format a file name's extension tells; nullptr when it tells none.
inline const Format* format_of_name(std::string_view path) { return spcconv::entry_of_path(path); }
using spcconv::extension_of;
using spcconv::format_names;

}  // namespace cli
