// Reads a spectrum file, prints its points, and writes it in another format,
// the formats told by the files' extensions, as `spcconv -o OUT IN` would:
//   points IN OUT
#include <spcconv/spcconv.h>

#include <charconv>
#include <cstdio>
#include <string>

namespace {

// A value as its shortest decimal that reads back to the same binary32 value.
std::string shortest(float v) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: points IN OUT\n");
    return 2;
  }
  try {
    const spcconv::Reading r = spcconv::read(argv[1]);
    const spcconv::Spectrum& s = r.spectra.front();
    std::printf("%s: %zu points on %s axis, x in %s\n", argv[1], s.y.size(), s.even() ? "an even" : "an uneven",
                spcconv::x_axis_title(s.description).c_str());
    for (std::size_t i = 0; i < s.y.size(); ++i) std::printf("%s %s\n", shortest(s.x[i]).c_str(), shortest(s.y[i]).c_str());
    const std::optional<spcconv::Format> to = spcconv::format_of_path(argv[2]);
    if (!to) {
      std::fprintf(stderr, "points: %s: no format has that extension\n", argv[2]);
      return 2;
    }
    spcconv::WriteOptions options;
    options.title = argv[1];  // where the spectrum has no title: the input's name, as the command line gives it
    for (const std::string& note : spcconv::write(argv[2], *to, r.spectra, options))
      std::printf("note: %s\n", note.c_str());
    std::printf("%s written\n", argv[2]);
  } catch (const spcconv::Error& e) {
    std::fprintf(stderr, "points: %s\n", e.what());
    return 1;
  }
}
