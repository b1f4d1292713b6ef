// The technique a JCAMP-DX block's DATA TYPE names, as the SPC technique
// code, and the DATA TYPE the writer gives a spectrum. (The words of units
// are spectrum/units.h's, the dates date_text.h's.)
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "spectrum/spectrum.h"

namespace jcamp {

// The SPC technique code of a DATA TYPE (0 when none maps).
std::uint8_t technique_of(std::string_view data_type);
// The DATA TYPE the writer gives a spectrum of this technique and these units.
std::string_view data_type_of(const spectrum::Description& d);

}  // namespace jcamp
