// The text of an SPC log block as the description's records (spectrum/
// records.h): each line KEY = VALUE a record, in order. A header text too
// long for its field is kept whole there under the JCAMP-DX label of what it
// holds (TITLE for the memo, XUNITS, YUNITS and ZUNITS for the axis labels,
// SPECTROMETER/DATA SYSTEM for the instrument, RESOLUTION), and read back
// into its field.
#pragma once

#include <string>
#include <string_view>

#include "spectrum/spectrum.h"

namespace spc {

// A header text and the log key that keeps it whole when its field cuts it.
struct HeaderText {
  std::string_view label;                      // as a record labels it
  std::string spectrum::Description::*field;
  std::string_view name;                       // as a note names the field
};
enum HeaderTextIndex { kMemoText, kXLabelText, kYLabelText, kZLabelText, kInstrumentText, kResolutionText };
inline constexpr HeaderText kHeaderTexts[] = {
    {"TITLE", &spectrum::Description::title, "memo"},
    {"XUNITS", &spectrum::Description::x_label, "X label"},
    {"YUNITS", &spectrum::Description::y_label, "Y label"},
    {"$ZUNITS", &spectrum::Description::z_label, "Z label"},
    {"SPECTROMETER/DATA SYSTEM", &spectrum::Description::instrument, "instrument"},
    {"RESOLUTION", &spectrum::Description::resolution, "resolution"},
};

// The records of a log text: its lines up to its first zero byte, whatever
// ends them (CR LF, LF CR, LF, CR). A record of a header text whose value
// goes on from what the field holds (the field is a cut of it) is that
// field's whole text, and no record.
void read_log_text(std::string_view text, spectrum::Description& d);

// The log text of the records: one line each, control characters blanks,
// ended CR LF, and a zero byte after the last.
std::string log_text_of(const spectrum::Records& records);

// At most `size` bytes of the text, cut before a character (UTF-8, or a
// Latin-1 byte) that does not fit whole.
std::string_view cut_to(std::string_view text, std::size_t size);

}  // namespace spc
