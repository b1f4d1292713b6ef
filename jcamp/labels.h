// Labelled data records: the labels the reader acts on, found by their
// normalised spelling (no case, no blanks, dashes, underscores or slashes:
// "DATA TYPE", "DataType", "DATA_TYPE" are one label), and the split of a
// label line into its label and its value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "recio/text.h"

namespace jcamp {

enum class Label : std::uint8_t {
  Other,
  Title,
  End,
  DataType,
  XUnits,
  YUnits,
  XFactor,
  YFactor,
  FirstX,
  LastX,
  DeltaX,
  NPoints,
  Date,
  Time,
  LongDate,
  JcampDx,     // the version of the format the file is written in
  Instrument,  // SPECTROMETER/DATA SYSTEM
  Resolution,
  // The tables.
  XyData,
  XyPoints,
  PeakTable,
  DataTable,
  // NTUPLES.
  NTuples,
  EndNTuples,
  VarName,
  Symbol,
  VarType,
  VarDim,
  Units,
  First,
  Last,
  Factor,
  Page,
  kCount
};

bool is_table(Label l);

// A line that begins (after blanks) with ##: its label as normalised and its
// value, the rest of the line after the first = (empty when there is none).
// The comment is already cut off the line.
struct LabelLine {
  Label label = Label::Other;
  std::string_view name;  // the label as written, without blanks at its ends
  std::string_view value;
};
bool split_label_line(std::string_view line, LabelLine& out);

// Whether the writer computes the record of this label itself, so that a
// source's record of it is never carried over: the header and table labels
// of the spectrum it writes, the structure of blocks and NTUPLES, and the
// labels the description holds as fields (the instrument, the resolution).
bool computed(std::string_view label);

// The line up to its comment ($$ to the end of the line).
std::string_view without_comment(std::string_view line);

// The text without blanks and tabs at either end.
std::string_view trimmed(std::string_view s);

// Words compared as files spell them, in the record layer with every text's helpers.
using recio::squeezed_upper;
using recio::upper;

}  // namespace jcamp
