/*
 * Turns log lines into labelled records and back, and looks records up by label. Labels are
 * compared through label_key, so spellings that differ in case or separators meet in one key,
 * while the record keeps the spelling it was given. record_of_log_line and log_line_of mirror each
 * other through jcamp_label, which decides whether a $ is put before a key or taken off.
 */
#include "spectrum/records.h"

#include <algorithm>
#include <iterator>

namespace spectrum {
namespace {

// The labels JCAMP-DX defines, as label_key gives them: the core and notes
// of 4.24, the NTUPLES of 5.01, 6.0's, and the structure and mass
// spectrometry protocols' own, in alphabetical order.
constexpr std::string_view kDefined[] = {
    "AFACTOR", "ALIAS", "APPLICATION", "ATOMLIST", "AUDITTRAIL", "AUNITS", "BEILSTEINLAWSONNO", "BLOCKID",
    "BLOCKS", "BONDLIST", "BP", "CASNAME", "CASREGISTRYNO", "CHARGE", "CLASS", "CONCENTRATIONS",
    "CROSSREFERENCE", "DATACLASS", "DATAPROCESSING", "DATATABLE", "DATATYPE", "DATE", "DELTAR", "DELTAX",
    "DENSITY", "DICTIONARY", "END", "ENDNTUPLES", "FACTOR", "FIRST", "FIRSTA", "FIRSTR", "FIRSTX", "FIRSTY",
    "INSTRUMENTPARAMETERS", "JCAMPCS", "JCAMPDX", "LAST", "LASTR", "LASTX", "LONGDATE", "MAX", "MAXA", "MAXX",
    "MAXY", "MIN", "MINA", "MINX", "MINY", "MOLFORM", "MP", "MW", "NAMES", "NPOINTS", "NTUPLES", "NUMDIM",
    "ORIGIN", "OWNER", "PAGE", "PATHLENGTH", "PEAKASSIGNMENTS", "PEAKTABLE", "PRESSURE", "RADATA", "RADICAL",
    "REFRACTIVEINDEX", "RESOLUTION", "RFACTOR", "RUNITS", "SAMPLEDESCRIPTION", "SAMPLINGPROCEDURE",
    "SOURCEREFERENCE", "SPECTROMETERDATASYSTEM", "STATE", "SYMBOL", "TEMPERATURE", "TIME", "TITLE", "UNITS",
    "VARDIM", "VARFORM", "VARNAME", "VARTYPE", "WISWESSER", "XFACTOR", "XLABEL", "XUNITS", "XYDATA", "XYPOINTS",
    "XYRASTER", "XYZ", "YFACTOR", "YLABEL", "YUNITS", "ZPD",
};

// The match is exact, so the key must already have gone through label_key.
bool defined(std::string_view key) {
  return std::find(std::begin(kDefined), std::end(kDefined), key) != std::end(kDefined);
}

bool ignored_in_label(char c) { return c == ' ' || c == '\t' || c == '-' || c == '_' || c == '/'; }

std::string_view trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

}  // namespace

std::string label_key(std::string_view label) {
  std::string key;
  // Case folds by ASCII range, so the result does not depend on the locale.
  for (char c : label)
    if (!ignored_in_label(c)) key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return key;
}

bool same_label(std::string_view a, std::string_view b) { return label_key(a) == label_key(b); }

bool jcamp_label(std::string_view label) {
  return !label.empty() && (label[0] == '$' || label[0] == '.' || defined(label_key(label)));
}

bool record_of_log_line(std::string_view line, Record& out) {
  line = trimmed(line);
  // A blank line leaves out as it was.
  if (line.empty()) return false;
  const std::size_t eq = line.find('=');
  // A missing = gives an empty key, so that "= 5" and "no equals sign" take the same branch below.
  const std::string_view key = eq == std::string_view::npos ? std::string_view() : trimmed(line.substr(0, eq));
  if (key.empty()) {
    out = {std::string(kLogLine), std::string(line)};
  } else {
    // The value keeps any further =: "MODEL = A = B" becomes label $MODEL, value "A = B".
    out = {jcamp_label(key) ? std::string(key) : "$" + std::string(key), std::string(trimmed(line.substr(eq + 1)))};
  }
  return true;
}

std::string log_line_of(const Record& r) {
  if (same_label(r.label, kLogLine)) return r.value;
  std::string_view key = r.label;
  // $MODEL loses its $, but $TITLE keeps it: written as TITLE, it would be read back as the
  // defined label.
  if (key.size() > 1 && key[0] == '$' && !jcamp_label(key.substr(1))) key.remove_prefix(1);
  return std::string(key) + " = " + r.value;
}

const Record* find_record(const Records& records, std::string_view label) {
  const std::string key = label_key(label);
  for (const Record& r : records)
    if (label_key(r.label) == key) return &r;
  // The pointer refers into the vector, so adding a record may invalidate it.
  return nullptr;
}

void set_record(Records& records, Record r) {
  const std::string key = label_key(r.label);
  for (Record& old : records)
    if (label_key(old.label) == key) {
      // The old label's spelling and its place in the order stay; later records of the same label
      // are untouched.
      old.value = std::move(r.value);
      return;
    }
  records.push_back(std::move(r));
}

}  // namespace spectrum
