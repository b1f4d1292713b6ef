#include "svg/axis_direction.h"

#include <optional>

#include "spectrum/units.h"

namespace svg {
namespace {

// The unit code of the abscissae: the file's own, else the one its words
// name (a JCAMP-DX "1/CM", a label written beside a code of 0).
std::optional<std::uint8_t> x_unit(const spectrum::Description& d) {
  if (d.x_code && *d.x_code != 0) return d.x_code;
  if (std::optional<std::uint8_t> named = spectrum::x_unit_code(d.x_label)) return named;
  return d.x_code;
}

}  // namespace

bool wavenumber_axis(const spectrum::Description& d) {
  const std::optional<std::uint8_t> code = x_unit(d);
  return code == 1 || code == 13;
}

bool nmr_axis(const spectrum::Description& d) {
  constexpr std::uint8_t kNmr = 10;  // the technique code, and the x code of ppm
  const std::optional<std::uint8_t> code = x_unit(d);
  if (code == kNmr) return true;
  return d.technique == kNmr && code && *code >= 6 && *code <= 8;
}

}  // namespace svg
