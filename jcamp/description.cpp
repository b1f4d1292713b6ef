/*
 * Finds a technique code by searching DATA TYPE text for known words, and picks the text to write
 * from the technique first and the x units' code second.
 */
#include "jcamp/description.h"

#include <string>

#include "jcamp/labels.h"

namespace jcamp {
namespace {

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

}  // namespace

std::uint8_t technique_of(std::string_view data_type) {
  const std::string u = upper(data_type);
  // Tested before INFRARED, which NEAR INFRARED also contains; GAS CHROMATOGRAM precedes
  // CHROMATOGRAM for the same reason.
  if (contains(u, "NEAR INFRARED") || contains(u, "NIR")) return 5;
  if (contains(u, "INFRARED")) return 4;
  if (contains(u, "RAMAN")) return 11;
  if (contains(u, "UV") || contains(u, "VIS")) return 7;
  if (contains(u, "MASS")) return 9;
  if (contains(u, "NMR")) return 10;
  if (contains(u, "FLUORESCENCE")) return 12;
  if (contains(u, "X-RAY") || contains(u, "XRAY")) return 8;
  if (contains(u, "GAS CHROMATOGRAM")) return 1;
  if (contains(u, "CHROMATOGRAM")) return 2;
  return 0;
}

std::string_view data_type_of(const spectrum::Description& d) {
  const int x = d.x_code ? *d.x_code : -1;
  // An x code of 13 outranks the technique, so technique 4 with it still gives RAMAN SPECTRUM.
  if (x == 13 || d.technique == 11) return "RAMAN SPECTRUM";
  switch (d.technique) {
    case 4: case 5: return "INFRARED SPECTRUM";
    case 7: return "UV/VIS SPECTRUM";
    case 9: return "MASS SPECTRUM";
    case 10: return "NMR SPECTRUM";
    case 12: return "FLUORESCENCE SPECTRUM";
    default: break;
  }
  // Reached by techniques without a case above, such as 0 or 8.
  switch (x) {
    case 1: return "INFRARED SPECTRUM";
    case 3: return "UV/VIS SPECTRUM";
    case 9: return "MASS SPECTRUM";
    case 6: case 10: return "NMR SPECTRUM";
    default: return "SPECTRUM";
  }
}

}  // namespace jcamp
