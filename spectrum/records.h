// The free text a file keeps of itself, in the one form every format maps
// to: an ordered list of labelled records, each labelled as JCAMP-DX labels
// it. A JCAMP-DX file's records are that list as it stands; the lines of an
// SPC file's log text (KEY = VALUE) are records whose label is the key where
// JCAMP-DX defines it (CAS NAME, TEMPERATURE) and the private $KEY where it
// does not (MODEL is $MODEL), and a log line that is no KEY = VALUE is a
// record of kLogLine. So SPC -> JCAMP-DX -> SPC and JCAMP-DX -> SPC ->
// JCAMP-DX keep every record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace spectrum {

struct Record {
  std::string label;  // as the file writes it, without ## and =
  std::string value;  // one line, without blanks at its ends
  bool operator==(const Record&) const = default;
};
using Records = std::vector<Record>;

// The label of a log line that holds no KEY = VALUE: the line is its value.
inline constexpr std::string_view kLogLine = "$SPC LOG LINE";

// A label as JCAMP-DX compares labels: without case, blanks, tabs, dashes,
// underscores and slashes ("DATA TYPE", "DataType" and "DATA_TYPE" are
// DATATYPE).
std::string label_key(std::string_view label);
bool same_label(std::string_view a, std::string_view b);

// Whether JCAMP-DX defines the label (the labels of 4.24, 5.01 and 6.0 and
// of the mass-spectrometry and structure protocols), or it is a specific
// (.OBSERVE FREQUENCY) or private ($MODEL) one, which JCAMP-DX reads as
// labels of their own.
bool jcamp_label(std::string_view label);

// The record of an SPC log line: KEY = VALUE split at the first =, blanks
// around both dropped, the key a label by the rule above; a line without =
// or without a key is a record of kLogLine. A blank line is no record:
// false.
bool record_of_log_line(std::string_view line, Record& out);
// The log line of a record: its key (a private label without its $, where
// the rest is no label JCAMP-DX defines), " = ", its value; a kLogLine
// record's value alone.
std::string log_line_of(const Record& r);

// The first record of the label (compared by label_key), or nullptr.
const Record* find_record(const Records& records, std::string_view label);
// The record's value replaces that of the first record of its label, or the
// record is added at the end.
void set_record(Records& records, Record r);

}  // namespace spectrum
