/*
 * Recognises the labels of data records by looking up their normalised key in one of two constant
 * tables. split_label_line cuts a ## line into name and value and finds the Label the reader acts
 * on, while computed tells the writer which source records to leave out. The text helpers return
 * views of the caller's characters and copy nothing, so the line must outlive what is cut from it.
 */
#include "jcamp/labels.h"

#include <algorithm>
#include <iterator>

#include "spectrum/records.h"

namespace jcamp {
namespace {

struct Spelling {
  std::string_view normalised;
  Label label;
};

// Compared whole with what label_key returns, so an entry spelled with a blank, dash or slash
// would never match.
constexpr Spelling kLabels[] = {
    {"TITLE", Label::Title},
    {"END", Label::End},
    {"DATATYPE", Label::DataType},
    {"XUNITS", Label::XUnits},
    {"YUNITS", Label::YUnits},
    {"XFACTOR", Label::XFactor},
    {"YFACTOR", Label::YFactor},
    {"FIRSTX", Label::FirstX},
    {"LASTX", Label::LastX},
    {"DELTAX", Label::DeltaX},
    {"NPOINTS", Label::NPoints},
    {"DATE", Label::Date},
    {"TIME", Label::Time},
    {"LONGDATE", Label::LongDate},
    {"JCAMPDX", Label::JcampDx},
    {"SPECTROMETERDATASYSTEM", Label::Instrument},
    {"RESOLUTION", Label::Resolution},
    {"XYDATA", Label::XyData},
    {"XYPOINTS", Label::XyPoints},
    {"PEAKTABLE", Label::PeakTable},
    {"DATATABLE", Label::DataTable},
    {"NTUPLES", Label::NTuples},
    {"ENDNTUPLES", Label::EndNTuples},
    {"VARNAME", Label::VarName},
    {"SYMBOL", Label::Symbol},
    {"VARTYPE", Label::VarType},
    {"VARDIM", Label::VarDim},
    {"UNITS", Label::Units},
    {"FIRST", Label::First},
    {"LAST", Label::Last},
    {"FACTOR", Label::Factor},
    {"PAGE", Label::Page},
};

// As spectrum::label_key gives them.
constexpr std::string_view kComputed[] = {
    "BLOCKID", "BLOCKS", "DATACLASS", "DATATABLE", "DATATYPE", "DELTAX", "END", "ENDNTUPLES", "FACTOR", "FIRST",
    "FIRSTX", "FIRSTY", "JCAMPDX", "LAST", "LASTX", "MAX", "MAXX", "MAXY", "MIN", "MINX", "MINY", "NPOINTS",
    "NTUPLES", "NUMDIM", "PAGE", "PEAKASSIGNMENTS", "PEAKTABLE", "RESOLUTION", "SPECTROMETERDATASYSTEM", "SYMBOL",
    "TITLE", "UNITS", "VARDIM", "VARFORM", "VARNAME", "VARTYPE", "XFACTOR", "XUNITS", "XYDATA", "XYPOINTS",
    "YFACTOR", "YUNITS",
};

}  // namespace

// DATE, TIME, LONGDATE, ORIGIN and OWNER are not in the list, so the writer's carried() decides
// about them itself.
bool computed(std::string_view label) {
  const std::string key = spectrum::label_key(label);
  return std::find(std::begin(kComputed), std::end(kComputed), key) != std::end(kComputed);
}

bool is_table(Label l) {
  return l == Label::XyData || l == Label::XyPoints || l == Label::PeakTable || l == Label::DataTable;
}

std::string_view without_comment(std::string_view line) {
  const std::size_t c = line.find("$$");
  return c == std::string_view::npos ? line : line.substr(0, c);
}

std::string_view trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

bool split_label_line(std::string_view line, LabelLine& out) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  // i is at most line.size(), so substr cannot throw; a blank line just compares unequal, and out
  // stays as it was.
  if (line.substr(i, 2) != "##") return false;
  i += 2;
  // Only the first = splits: ##PAGE= N=1 gives the name PAGE and the value " N=1", its blank kept.
  const std::size_t eq = line.find('=', i);
  const std::string_view raw = line.substr(i, eq == std::string_view::npos ? std::string_view::npos : eq - i);
  out.value = eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
  out.name = trimmed(raw);
  // Private labels ($) and the specific ones (.) are never labels of ours.
  const std::string normalised = spectrum::label_key(raw);
  // Set before the look-up, because out may still hold the label of an earlier line.
  out.label = Label::Other;
  for (const Spelling& s : kLabels)
    if (s.normalised == normalised) {
      out.label = s.label;
      break;
    }
  return true;
}

}  // namespace jcamp
