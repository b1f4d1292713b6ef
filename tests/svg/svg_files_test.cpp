// Pictures of files: the real SPC files of other software, a picture as
// rsvg-convert renders it, and the picture in the user's guide.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "columns/xy_format.h"
#include "jcamp/jcamp_reader.h"
#include "recio/file_statements.h"
#include "recio/runtime.h"
#include "spc/spc_reader.h"
#include "spectrum/limits.h"
#include "spectrum/selection.h"
#include "tests/support/conversion.h"
#include "tests/svg/picture.h"

namespace spcconv_test {
namespace {

namespace fs = std::filesystem;
using spectrum::Description;
using spectrum::Spectrum;

// Every spectrum of each file in one plot, as the command line reads them:
// the real SPC files and the real JCAMP-DX files (all but the 2-D one).
TEST(SvgOfRealFiles, EveryFixtureGivesAWellFormedPlot) {
  if (std::string why = python_missing(); !why.empty()) GTEST_SKIP() << why;
  const std::string dir = realdata_dir();
  if (dir.empty()) GTEST_SKIP() << realdata_missing();
  int files = 0;
  for (const std::string& folder : {dir, dir + "/jcamp"}) {
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
      std::string ext = e.path().extension().string();
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if ((ext != ".spc" && ext != ".jdx") || e.path().filename() == "cosyPPM.jdx") continue;
      SCOPED_TRACE(e.path().filename().string());
      ++files;
      recio::Runtime rt;
      std::vector<Spectrum> spectra;
      if (ext == ".spc") {
        spc::UnitPool pool;
        spc::read_spc(rt, pool, e.path().string(), spectrum::Selection::every(), spectrum::kCommandLineLimits, spectra);
      } else {
        constexpr int kUnit = 11;
        jcamp::read_jcamp(rt, kUnit, e.path().string(), spectrum::Selection::every(), spectrum::kCommandLineLimits,
                          spectra);
      }
      ASSERT_FALSE(spectra.empty());
      Folder out;
      std::optional<Facts> f = read_facts(write_picture(out, spectra, {800, 500, "x"}));
      ASSERT_TRUE(f);
      EXPECT_EQ(f->bad, "");
      ASSERT_EQ(f->lines.size(), spectra.size());
      for (std::size_t k = 0; k < spectra.size(); ++k) {
        EXPECT_GT(f->lines[k].vertices, 0);
        EXPECT_LE(f->lines[k].vertices, std::max(spectra[k].NPTS, 2 * static_cast<int>(f->frame_width)));
        if (spectra[k].NPTS > f->frame_width) {
          EXPECT_LE(f->lines[k].most_in_a_column, 2);
        }
      }
      EXPECT_GE(f->x_labels.size(), 2u);
      EXPECT_GE(f->y_labels.size(), 2u);
    }
  }
  EXPECT_GT(files, 9) << "the fixtures in " << dir;
}

// The pixels of the line's colour in the picture as rsvg-convert renders it.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  double top_x = 0;  // the mean column of the topmost of them
};

std::optional<Box> rendered_line(const std::string& svg_path, const std::string& colour) {
  const std::string png = svg_path + ".png", probe = svg_path + ".probe";
  if (std::system(("rsvg-convert -o '" + png + "' '" + svg_path + "'").c_str()) != 0) {
    ADD_FAILURE() << "rsvg-convert refused " << svg_path;
    return std::nullopt;
  }
  const std::string cmd =
      "/usr/bin/python3 '" SPCCONV_SVG_TESTS "/png_probe.py' '" + png + "' " + colour + " > '" + probe + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp(probe);
  std::istringstream in(slurp(probe));
  Box b;
  std::string word;
  in >> word >> b.left >> b.top >> b.right >> b.bottom >> word >> b.top_x;
  if (!in) {
    ADD_FAILURE() << "png_probe.py: " << slurp(probe);
    return std::nullopt;
  }
  return b;
}

TEST(SvgRendering, LinePixelsLieWhereTheSpectrumsMaximumAndMinimumSay) {
  if (std::string why = python_missing(); !why.empty()) GTEST_SKIP() << why;
  if (std::system("rsvg-convert --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "SKIPPED: rsvg-convert is missing, so the picture cannot be rendered (Debian: apt-get install "
                    "librsvg2-bin)";
  // The same points, 200 to 800 in the file, drawn as nanometres (rising) and as wavenumbers (falling).
  for (std::uint8_t code : {3, 1}) {
    SCOPED_TRACE(int{code});
    Description d;
    d.x_code = code;
    Spectrum s = even_spectrum(601, 200, 800, [](int i) { return i == 150 ? 1.0f : i == 450 ? -0.4f : 0.2f; }, d);
    Folder dir;
    const std::string path = write_picture(dir, std::span<const Spectrum>(&s, 1));
    std::optional<Facts> f = read_facts(path);
    ASSERT_TRUE(f);
    std::optional<Box> b = rendered_line(path, "0047ab");
    ASSERT_TRUE(b);
    // Pixel row r covers r to r + 1; the stroke is 1.2 pixels wide, its edges antialiased.
    EXPECT_NEAR(b->top, f->y_pixel(1.0), 2.0);
    EXPECT_NEAR(b->bottom, f->y_pixel(-0.4), 2.0);
    EXPECT_NEAR(b->top_x, f->x_pixel(350), 2.0);  // the peak's abscissa, 200 + 150
    EXPECT_NEAR(b->left, f->frame_x, 2.0);
    EXPECT_NEAR(b->right, f->frame_x + f->frame_width, 2.0);
    const bool right_half = b->top_x > f->frame_x + f->frame_width / 2;
    EXPECT_EQ(right_half, code == 1) << "wavenumbers fall from left to right";
  }
}

TEST(SvgReadmePicture, IsWhatTheLibraryWritesOfTheExample) {
  const fs::path source = SPCCONV_SOURCE_DIR;
  recio::Runtime rt;
  Spectrum s;
  constexpr int kUnit = 5;
  recio::open(rt, kUnit, (source / "examples/PS.XY").string(), {.use = recio::Use::Read});
  columns::RDXY(rt, kUnit, s, spectrum::kClassicLimits);
  recio::close(rt, kUnit);
  s.description.x_code = 1;  // --x-units cm-1: an XY file states no unit
  Folder dir;
  const std::string path = write_picture(dir, std::span<const Spectrum>(&s, 1), {800, 500, "PS.XY"}, "PS.svg");
  EXPECT_EQ(slurp(path), slurp((source / "examples/PS.svg").string()))
      << "examples/PS.svg is not what the library writes: copy " << path << " over it";
  EXPECT_NE(slurp((source / "README.md").string()).find("](examples/PS.svg)"), std::string::npos);
}

}  // namespace
}  // namespace spcconv_test
