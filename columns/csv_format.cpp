#include "columns/csv_format.h"

#include <string>

#include "recio/compiled_layout.h"
#include "recio/write.h"
#include "spectrum/units.h"

namespace columns {
namespace {

// A header field in quotes, its quotes doubled: a unit's name may hold a
// comma or begin with a digit ("1/CM"), and a quoted field is never read as
// a number.
std::string quoted(const std::string& text) {
  std::string s = "\"";
  for (char c : text) {
    if (c == '"') s += '"';
    s += c;
  }
  return s + '"';
}

}  // namespace

void WRCSV(recio::Runtime& rt, int unit, const spectrum::Spectrum& s) {
  static constexpr recio::Layout kHeader("(A)");
  static constexpr recio::Layout kLine("(G0,\",\",G0)");
  const spectrum::Description& d = s.description;
  const bool named = d.x_code || d.y_code || !d.x_label.empty() || !d.y_label.empty();
  const std::string header =
      named ? quoted(spectrum::x_axis_title(d)) + "," + quoted(spectrum::y_axis_title(d)) : std::string("x,y");
  recio::write_formatted(rt, unit, kHeader, {std::string_view(header)});
  for (std::int32_t I = 1; I <= s.NPTS; ++I) recio::write_formatted<kLine>(rt, unit, s.x(I), s.y(I));
}

}  // namespace columns
