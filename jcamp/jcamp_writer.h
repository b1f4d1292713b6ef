// Writing one spectrum as a JCAMP-DX 4.24 file that other readers read back:
// an even axis as XYDATA=(X++(Y..Y)) in DIF form with Y checks, a stored or
// uneven axis as XYPOINTS=(XY..XY), lines of at most 80 characters.
#pragma once

#include <string>
#include <string_view>

#include "recio/endpoint.h"
#include "recio/runtime.h"
#include "spectrum/spectrum.h"

namespace jcamp {

struct JcampOptions {
  std::string title;          // the memo or the title option; empty: the spectrum's own title
  std::string default_title;  // the TITLE when neither gives one (the caller passes the file name)
};

// Opens `file` on `unit` for writing (text, CR LF line ends), writes the
// spectrum and closes the unit. A spectrum without points, or with an
// ordinate or abscissa that is not a finite number, is refused.
void write_jcamp(recio::Runtime& rt, int unit, const recio::Endpoint& file, const spectrum::Spectrum& s,
                 const JcampOptions& o);

}  // namespace jcamp
