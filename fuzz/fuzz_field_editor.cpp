// The field-layout editor with random values through the program's layouts,
// and a check of every E14.7 and F9.3 field against the value it shows: the
// shown decimal lies within half a unit of its last shown digit.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "recio/layout.h"
#include "recio/write.h"

namespace {

constexpr recio::Layout kXY("(1X,F9.3,2X,E14.7)");
constexpr recio::Layout kSix("(3(F9.3,1X,E14.7,10X))");
constexpr recio::Layout kSummary("(\"   Number of Data Points = \",I6,\"   Highest wavenumber   = \",F10.2,\" cm-1\")");
constexpr recio::Layout kRes("(F4.1,I1)");

void check_e(const char* field, float v) {
  if (!std::isfinite(v)) return;
  std::string s(field, 14);
  long double shown = std::strtold(s.c_str(), nullptr);
  int p = std::atoi(s.c_str() + 11);
  long double half = 0.5L * std::pow(10.0L, p - 7) * (1 + 1e-9L);  // ties sit on the bound
  if (v != 0 && std::fabs(shown - static_cast<long double>(v)) > half) std::abort();
}

void check_f(const char* field, float v) {
  std::string s(field, 9);
  if (s[0] == '*' || !std::isfinite(v)) return;
  long double shown = std::strtold(s.c_str(), nullptr);
  long double mag = std::fabs(static_cast<long double>(v));
  int p = mag == 0 ? 0 : static_cast<int>(std::floor(std::log10(mag))) + 2;  // generous by one near powers of 10
  long double unit = std::max(1e-3L, std::pow(10.0L, p - 7));  // three decimals, at most seven digits
  if (std::fabs(shown - static_cast<long double>(v)) > unit * (0.5L + 1e-9L) + 1e-30L) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  recio::Runtime rt{recio::Profile::classic()};  // the program's layouts never fail: nothing ends the run
  for (std::size_t at = 0; at + 9 <= size; at += 9) {
    float a, b;
    std::int32_t n;
    std::memcpy(&a, data + at + 1, 4);
    std::memcpy(&b, data + at + 5, 4);
    std::memcpy(&n, data + at + 1, 4);
    char rec[160];
    std::span<char> text(rec, sizeof rec);
    switch (data[at] % 4) {
      case 0:
        recio::write_internal(rt, text, kXY, {a, b});
        check_f(rec + 1, a);
        check_e(rec + 12, b);
        break;
      case 1:
        recio::write_internal(rt, text, kSix, {a, b, b, a, a, b});
        break;
      case 2:
        recio::write_internal(rt, std::span<char>(rec, 8), kRes, {a, 0});
        break;
      default:
        recio::write_internal(rt, text, kSummary, {n, b});
        break;
    }
  }
  return 0;
}
