#include "svg/axis_direction.h"

#include <string_view>

#include "recio/text.h"

namespace svg {
namespace {

// Case-insensitive equality with an upper-case word.
bool is_word(std::string_view s, std::string_view upper) {
  if (s.size() != upper.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

}  // namespace

bool wavenumber_axis(const spectrum::Description& d) {
  if (d.x_code && (*d.x_code == 1 || *d.x_code == 13)) return true;
  const std::string_view l = recio::trim_blanks(d.x_label);
  for (std::string_view w : {"1/CM", "CM-1", "CM^-1", "WAVENUMBER", "WAVENUMBERS"})
    if (is_word(l, w)) return true;
  return false;
}

bool nmr_axis(const spectrum::Description& d) {
  constexpr std::uint8_t kNmr = 10;  // the technique code, and the x code of ppm
  const std::string_view l = recio::trim_blanks(d.x_label);
  if (d.x_code == kNmr || is_word(l, "PPM")) return true;
  if (d.technique != kNmr) return false;
  if (d.x_code && *d.x_code >= 6 && *d.x_code <= 8) return true;
  for (std::string_view w : {"HZ", "KHZ", "MHZ"})
    if (is_word(l, w)) return true;
  return false;
}

}  // namespace svg
