#include "spc/spc_writer.h"

#include <cmath>
#include <cstring>

#include "recio/file_statements.h"
#include "recio/write.h"
#include "spc/spc_header.h"
#include "spc/unit_pool.h"

namespace spc {

void WRSPC(recio::Runtime& rt, std::string_view FNAME, const spectrum::Spectrum& s, const recio::Text<130>& MEMO) {
  SpcHeaderValues header;
  header.first = s.x(1);
  header.last = s.last_abscissa();  // no point: the first abscissa
  WSPC77(rt, FNAME, s, header, MEMO);
}

void MAXMIN(const spectrum::Spectrum& s, std::int32_t first, std::int32_t last, float& largest, float& smallest) {
  largest = smallest = s.y(first);
  if (last < first) return;
  for (std::int32_t i = first; i <= last; ++i) {
    float v = s.y(i);
    if (v > largest) largest = v;
    if (v < smallest) smallest = v;
  }
}

std::int32_t exponent_for(float ybig) {
  // ybig = f x 2^e with f in [0.5, 1), so ybig / 2^(e + 1) lies in [0.25, 0.5):
  // the exponent that the halving or doubling search arrives at.
  int e = 0;
  (void)std::frexp(ybig, &e);
  return e + 1;
}

void WSPC77(recio::Runtime& rt, std::string_view FNAME, const spectrum::Spectrum& s, const SpcHeaderValues& values,
            const recio::Text<130>& MEMO) {
  const std::int32_t NPTS = s.NPTS;
  const std::int32_t IUNIT =
      open_on_pool_unit(rt, FNAME, PoolOpen::CreateIfMissing, "ERROR OPENING SPECTRA-CALC FILE IN WSPC77");
  auto write = [&](const void* bytes, std::size_t n) {
    recio::write_bytes(rt, IUNIT, std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes), n));
  };

  // The values MAXMIN examines; a NaN or an infinity among them cannot be
  // scaled to an integer, and is refused before anything is written.
  for (std::int32_t I = 1; I <= (NPTS < 1 ? 1 : NPTS); ++I)
    if (!std::isfinite(s.y(I))) rt.math_fatal(recio::MathCondition::Invalid);
  float YMAX = 0.0f, YMIN = 0.0f;
  MAXMIN(s, 1, NPTS, YMAX, YMIN);
  const float YBIG = std::fabs(YMIN) > std::fabs(YMAX) ? std::fabs(YMIN) : std::fabs(YMAX);
  if (!(YBIG > 0.0f)) rt.stop("NO VALUE GT ZERO", 1);  // before anything is written

  OldHeader h;
  h.IEXP = exponent_for(YBIG);
  h.count = static_cast<float>(NPTS);
  h.first = values.first;
  h.last = values.last;
  h.XTYPE = values.XTYPE;
  h.YTYPE = values.YTYPE;
  std::uint8_t head[20];
  h.encode(head);
  write(head, 4);
  write(head + 4, 12);
  write(head + 16, 4);
  const std::uint8_t date[4] = {0, 0, 0, 0};
  write(date, 4);

  char text[OldHeader::kTextGroup] = {};  // the reserved and tail blocks stay zero
  static constexpr recio::Layout kResolution("(F4.1,I1)");
  recio::write_internal(rt, std::span<char>(text, OldHeader::kResolutionSize), kResolution, {values.RES, 0});
  std::memcpy(text + (OldHeader::kCommentAt - OldHeader::kResolutionAt), MEMO.c, OldHeader::kCommentSize);
  write(text, sizeof text);

  // Y(I) x 2^(32 - IEXP) is exact for every exponent, in binary64 too: it
  // lies between 2^-246 and 2^31. The truncation keeps the low 32 bits.
  const int scale = 32 - h.IEXP;
  // |V| < 2^31 for every finite Y: the conversion cannot fail, and the words
  // go out a block of them at a time.
  std::uint8_t block[1024];
  std::size_t used = 0;
  for (std::int32_t I = 1; I <= NPTS; ++I) {
    integer_to_word(rt.real_to_int32(std::ldexp(static_cast<double>(s.y(I)), scale)), block + used);
    if ((used += 4) == sizeof block) {
      write(block, used);
      used = 0;
    }
  }
  if (used > 0) write(block, used);
  // The pool's close asks for a status that nobody examines: write the last
  // buffer out here, so that a full disk stops the program instead of being lost.
  recio::flush(rt, IUNIT);
  std::int32_t ISTAT = 0;
  PUTCHAN(rt, IUNIT, ISTAT);  // not examined
}

}  // namespace spc
