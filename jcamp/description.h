// What a JCAMP-DX block says of its spectrum in words, and the SPC codes
// those words stand for: units of both axes, the technique of the DATA TYPE,
// and the dates of DATE, TIME and LONGDATE. The reader maps the file's words
// to codes; the writer maps the codes back to the words it writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "spectrum/spectrum.h"

namespace jcamp {

// The SPC unit code of the words of an XUNITS or YUNITS record, if any.
std::optional<std::uint8_t> x_unit_code(std::string_view words);
std::optional<std::uint8_t> y_unit_code(std::string_view words);
// The words the writer gives a code; empty for a code it has none for.
std::string_view x_unit_words(std::uint8_t code);
std::string_view y_unit_words(std::uint8_t code);

// The SPC technique code of a DATA TYPE (0 when none maps).
std::uint8_t technique_of(std::string_view data_type);
// The DATA TYPE the writer gives a spectrum of this technique and these units.
std::string_view data_type_of(const spectrum::Description& d);

// DATE (YY/MM/DD, DD/MM/YYYY or YYYY/MM/DD) with TIME (HH:MM[:SS]), or
// LONGDATE (YYYY/MM/DD HH:MM:SS ...). A date that does not read as one is no date.
spectrum::Date date_of(std::string_view date, std::string_view time);
spectrum::Date long_date_of(std::string_view long_date);

}  // namespace jcamp
