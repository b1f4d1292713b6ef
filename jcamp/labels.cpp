#include "jcamp/labels.h"

#include <cstring>

namespace jcamp {
namespace {

struct Spelling {
  std::string_view normalised;
  Label label;
};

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

bool ignored_in_label(char c) { return c == ' ' || c == '\t' || c == '-' || c == '_' || c == '/'; }

}  // namespace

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
  if (line.substr(i, 2) != "##") return false;
  i += 2;
  const std::size_t eq = line.find('=', i);
  const std::string_view raw = line.substr(i, eq == std::string_view::npos ? std::string_view::npos : eq - i);
  out.value = eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
  // Private labels ($) and the specific ones (.) are never labels of ours.
  char name[32];
  std::size_t n = 0;
  out.label = Label::Other;
  for (char c : raw) {
    if (ignored_in_label(c)) continue;
    if (n == sizeof name) return true;
    name[n++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const std::string_view normalised(name, n);
  for (const Spelling& s : kLabels)
    if (s.normalised == normalised) {
      out.label = s.label;
      break;
    }
  return true;
}

}  // namespace jcamp
