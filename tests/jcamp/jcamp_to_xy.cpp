// A JCAMP-DX file to an XY file as the command line will convert it, for
// measuring the whole process against cp of the same file (tests/jcamp/speed.sh).
#include <cstdio>
#include <vector>

#include "columns/xy_format.h"
#include "jcamp/jcamp_reader.h"
#include "recio/file_statements.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: jcamp_to_xy IN.jdx OUT.xy\n");
    return 2;
  }
  recio::Runtime rt{recio::Profile::modern()};
  try {
    std::vector<spectrum::Spectrum> spectra;
    jcamp::read_jcamp(rt, 11, argv[1], {}, spectra);
    recio::open(rt, 12, argv[2], {.use = recio::Use::Write});
    columns::WRXY(rt, 12, spectra[0]);
    recio::close(rt, 12);
  } catch (const recio::Failure& f) {
    std::fprintf(stderr, "%s:%lld: %s\n", f.name.c_str(), static_cast<long long>(f.line), f.reason.c_str());
    return 1;
  }
  return 0;
}
