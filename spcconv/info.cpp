#include <optional>
#include <string>

#include "recio/field_edit.h"
#include "recio/record_text.h"
#include "recio/shortest.h"
#include "spcconv/conversion.h"
#include "spectrum/dates.h"
#include "spectrum/even_axis.h"
#include "spectrum/records.h"
#include "spectrum/units.h"

namespace spcconv::conversion {
namespace {

// Numbers as the G0 field shows them: the shortest decimal of a binary32
// value that reads back to it, an integer's digits.
std::string shown(float v) {
  recio::RecordText t;
  recio::edit_shortest(t, v);
  return std::string(t.view());
}
std::string shown(std::int32_t v) {
  recio::RecordText t;
  recio::edit_integer(t, v);
  return std::string(t.view());
}

// A unit, and how it was decided: the SPC code it is, or that no code names
// its words, or that nobody stated it (every output then says arbitrary).
std::string unit_text(const std::string& title, const std::string& label, const std::optional<std::uint8_t>& code) {
  if (code) return title + ", SPC code " + std::to_string(*code);
  if (!label.empty()) return title + ", no SPC code";
  return "not stated (arbitrary)";
}

// The flags byte of an SPC file with the names of the bits it sets.
std::string flags_text(std::uint8_t flags) {
  static constexpr std::string_view kNames[8] = {"16-bit ordinates", "chromatogram", "several spectra",
                                                 "Z values in any order", "Z values ordered", "axis labels",
                                                 "X-Y pairs of their own", "stored abscissae"};
  char hex[2];
  recio::edit_hex(hex, flags, 2);
  std::string text(hex, 2);
  text += "h";
  std::string names;
  for (int bit = 0; bit < 8; ++bit)
    if (flags & (1 << bit)) names += (names.empty() ? " (" : ", ") + std::string(kNames[bit]);
  if (!names.empty()) names += ")";
  return text + names;
}

class Lines {
 public:
  // A text of the file is told only where there is one.
  void text(std::string_view key, std::string value) {
    if (!value.empty()) lines_.emplace_back(key, std::move(value));
  }
  void number(std::string_view key, std::string value) { lines_.emplace_back(key, std::move(value)); }
  Info take() { return std::move(lines_); }

 private:
  Info lines_;
};

}  // namespace

Info info(const FormatEntry& from, std::string_view file, const Reading& reading) {
  const spectrum::Spectrum& s = reading.spectra.front();
  const spectrum::Description& d = s.description;
  Lines out;
  out.text("file", std::string(file));
  const std::string format = d.format.empty() ? std::string(from.name) : d.format;
  out.text("format", d.version.empty() ? format : format + " " + d.version);
  out.number("spectra", shown(reading.count));
  out.number("points", shown(s.NPTS));
  if (s.NPTS > 0) {
    out.number("first abscissa", shown(s.x(1)));
    out.number("last abscissa", shown(s.x(s.NPTS)));
    out.text("axis", spectrum::axis_words(s));
  }
  out.text("x units", unit_text(spectrum::x_axis_title(d), d.x_label, d.x_code));
  out.text("y units", unit_text(spectrum::y_axis_title(d), d.y_label, d.y_code));
  out.text("title", d.title);
  // The date read, or none, beside what the file holds where it keeps one,
  // so that the user sees what was decided; nothing when the file keeps no date.
  const std::string date = d.date.known() ? spectrum::date_text(d.date) : "none";
  if (!d.date_text.empty()) {
    out.text("date", date + " (" + d.date_text + ")");
  } else if (d.date.known()) {
    out.text("date", date);
  }
  out.text("resolution", d.resolution);
  out.text("instrument", d.instrument);
  if (from.id == Format::Spc) out.number("flags", flags_text(d.flags));
  if (d.w_planes > 0)
    out.number("w planes", shown(static_cast<std::int32_t>(d.w_planes)) + " (step " + shown(d.w_step) + ")");
  // The file's other texts as it writes them: an SPC log line, a JCAMP-DX record.
  const bool spc = d.format == "SPC";
  for (const spectrum::Record& r : d.records)
    out.text("record", spc ? spectrum::log_line_of(r) : "##" + r.label + "=" + r.value);
  if (!d.log_binary.empty()) out.number("log binary bytes", shown(static_cast<std::int32_t>(d.log_binary.size())));
  for (const std::string& n : s.notes) out.text("note", n);
  return out.take();
}

}  // namespace spcconv::conversion
