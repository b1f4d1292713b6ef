// Pictures of files: the real SPC files of other software, a picture as
// rsvg-convert renders it, and the picture in the user's guide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "columns/xy_format.h"
#include "jcamp/jcamp_reader.h"
#include "recio/file_statements.h"
#include "recio/runtime.h"
#include "spc/spc_reader.h"
#include "spectrum/selection.h"
#include "tests/support/conversion.h"
#include "tests/support/program.h"
#include "tests/svg/picture.h"

namespace spcconv_test {
namespace {

namespace fs = std::filesystem;
using spectrum::Description;
using spectrum::Spectrum;

// Every spectrum of an SPC or JCAMP-DX file, as the command line reads them.
std::vector<Spectrum> read_every_spectrum(const fs::path& file) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  recio::Runtime rt(recio::Profile::modern());
  std::vector<Spectrum> spectra;
  if (ext == ".spc") {
    spc::UnitPool pool;
    spc::read_spc(rt, pool, file.string(), spectrum::Selection::every(), spectra);
  } else {
    constexpr int kUnit = 11;
    jcamp::read_jcamp(rt, kUnit, file.string(), spectrum::Selection::every(), spectra);
  }
  return spectra;
}

// Whether the labels of the x axis fall from left to right.
bool x_falls(const Facts& f) {
  if (f.x_labels.size() < 2) return false;
  const auto [left, right] = std::minmax_element(f.x_labels.begin(), f.x_labels.end(),
                                                 [](const Label& a, const Label& b) { return a.at < b.at; });
  return label_value(left->text, f.x_exponent) > label_value(right->text, f.x_exponent);
}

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
      const std::vector<Spectrum> spectra = read_every_spectrum(e.path());
      ASSERT_FALSE(spectra.empty());
      Folder out;
      std::optional<Facts> f = read_facts(write_picture(out, spectra, {800, 500, "x"}));
      ASSERT_TRUE(f);
      EXPECT_EQ(f->bad, "");
      ASSERT_EQ(f->lines.size(), spectra.size());
      for (std::size_t k = 0; k < spectra.size(); ++k) {
        EXPECT_GT(f->lines[k].vertices, 0);
        // A stick has two vertices; a line has one a point, or at most two a column.
        const int per_point = spectra[k].description.peaks ? 2 : 1;
        EXPECT_EQ(f->lines[k].sticks > 0, spectra[k].description.peaks);
        EXPECT_LE(f->lines[k].vertices, std::max(per_point * spectra[k].NPTS, 2 * static_cast<int>(f->frame_width)));
        if (spectra[k].NPTS > f->frame_width) {
          EXPECT_LE(f->lines[k].most_in_a_column, 2);
        }
      }
      EXPECT_EQ(f->legend.size(), spectra.size() > 1 && spectra.size() <= 10 ? spectra.size() : 0u);
      EXPECT_EQ(f->bar.present, spectra.size() > 10);
      EXPECT_GE(f->x_labels.size(), 2u);
      EXPECT_GE(f->y_labels.size(), 2u);
    }
  }
  EXPECT_GT(files, 9) << "the fixtures in " << dir;
}

// The first spectrum of NMR, mass and infrared files of other software: the
// axis falls for chemical shifts and for the hertz of an NMR spectrum (an SPC
// technique code or a JCAMP-DX DATA TYPE), a mass spectrum and a peak table
// are sticks from zero.
TEST(SvgOfRealFiles, NmrAxesFallAndMassSpectraAreSticks) {
  if (std::string why = python_missing(); !why.empty()) GTEST_SKIP() << why;
  const std::string dir = realdata_dir();
  if (dir.empty()) GTEST_SKIP() << realdata_missing();
  struct Case {
    const char* file;
    const char* x_title;
    bool falls, sticks;
  };
  const Case cases[] = {
      {"NMR_SPC.SPC", "ppm", true, false},           // SPC x code 10
      {"jcamp/o07.jdx", "HZ", true, false},          // an NTUPLES of NMR SPECTRUM
      {"jcamp/sqzdec1.jdx", "HZ", true, false},      // DATA TYPE= NMR Spectrum, 13C
      {"Ft-ir.spc", "wavenumber (cm-1)", true, false},
      {"m_evenz.spc", "nanometres", false, false},
      {"ms.spc", "mass (m/z)", false, true},         // SPC x code 9
      {"jcamp/pktab1.jdx", "m/z", false, true},      // a PEAK TABLE of a MASS SPECTRUM
      {"jcamp/dupdec1.jdx", "1/CM", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<Spectrum> spectra = read_every_spectrum(fs::path(dir) / c.file);
    ASSERT_FALSE(spectra.empty());
    spectra.resize(1);
    Folder out;
    std::optional<Facts> f = read_facts(write_picture(out, spectra, {800, 500, "x"}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->x_title, c.x_title);
    EXPECT_EQ(x_falls(*f), c.falls);
    ASSERT_EQ(f->lines.size(), 1u);
    EXPECT_EQ(f->lines[0].sticks > 0, c.sticks);
    if (c.sticks) {
      EXPECT_EQ(f->lines[0].vertices, 2 * f->lines[0].sticks);
      EXPECT_NEAR(f->lines[0].base_lo, f->y_pixel(0), 0.1);
      EXPECT_NEAR(f->lines[0].base_hi, f->y_pixel(0), 0.1);
    }
  }
}

// The map files of other software: ten spectra of ordered Z values named in a
// legend, 32 of even Z values along the ramp with a colour bar.
TEST(SvgOfRealFiles, MapsHaveALegendOrAColourBarOfTheirZValues) {
  if (std::string why = python_missing(); !why.empty()) GTEST_SKIP() << why;
  const std::string dir = realdata_dir();
  if (dir.empty()) GTEST_SKIP() << realdata_missing();
  {
    const std::vector<Spectrum> spectra = read_every_spectrum(fs::path(dir) / "m_ordz.spc");
    ASSERT_EQ(spectra.size(), 10u);
    Folder out;
    std::optional<Facts> f = read_facts(write_picture(out, spectra));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->legend.size(), 10u);
    EXPECT_FALSE(f->bar.present);
    double before = -INFINITY;
    for (std::size_t k = 0; k < 10; ++k) {
      SCOPED_TRACE(f->legend[k].text);
      EXPECT_EQ(f->legend[k].stroke, f->lines[k].stroke);
      const std::string& text = f->legend[k].text;
      ASSERT_GT(text.size(), 8u);
      EXPECT_EQ(text.substr(text.size() - 8), " minutes");
      const double z = std::strtod(text.c_str(), nullptr);
      EXPECT_EQ(static_cast<float>(z), spectra[k].description.z);
      EXPECT_GT(z, before) << "the file's Z values are ordered";
      before = z;
      for (std::size_t j = 0; j < k; ++j) EXPECT_NE(f->lines[k].stroke, f->lines[j].stroke);
    }
  }
  {
    const std::vector<Spectrum> spectra = read_every_spectrum(fs::path(dir) / "m_evenz.spc");
    ASSERT_EQ(spectra.size(), 32u);
    Folder out;
    std::optional<Facts> f = read_facts(write_picture(out, spectra));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->legend.empty());
    ASSERT_TRUE(f->bar.present);
    EXPECT_EQ(f->bar.title, "minutes");
    ASSERT_EQ(f->lines.size(), 32u);
    for (std::size_t k = 0; k < 32; ++k)
      EXPECT_LE(colour_distance(f->lines[k].stroke, f->bar.fill_at(f->bar.pixel(spectra[k].description.z))), 12)
          << "spectrum " << k + 1;
    EXPECT_EQ(f->bar.labels.front().text, "0");
    EXPECT_EQ(f->bar.labels.back().text, "16");
  }
}

// What the readers take for peaks, drawn by the program: a PEAK TABLE, an
// NTUPLES table of PEAKS, a mass spectrum by its DATA TYPE or its m/z axis,
// and an SPC file of the mass spectrometry technique; not a curve of pairs.
TEST(SvgOfFiles, PeaksAreSticksWhereTheFileSaysSo) {
  if (std::string why = python_missing(); !why.empty()) GTEST_SKIP() << why;
  const std::string head = "##TITLE=t\r\n##JCAMP-DX=5.00\r\n";
  const std::string pairs = "1000,0.5 1500,0.8 2000,0.1\r\n##END=\r\n";
  struct Case {
    const char* what;
    std::string jdx;
    bool sticks;
  };
  const Case cases[] = {
      {"a curve of pairs", head + "##DATA TYPE=INFRARED SPECTRUM\r\n##XUNITS=1/CM\r\n##XYPOINTS=(XY..XY)\r\n" + pairs,
       false},
      {"an infrared peak table",
       head + "##DATA TYPE=INFRARED PEAK TABLE\r\n##XUNITS=1/CM\r\n##PEAK TABLE=(XY..XY)\r\n" + pairs, true},
      {"a mass spectrum of pairs", head + "##DATA TYPE=MASS SPECTRUM\r\n##XYPOINTS=(XY..XY)\r\n" + pairs, true},
      {"pairs over m/z", head + "##DATA TYPE=SPECTRUM\r\n##XUNITS=M/Z\r\n##XYPOINTS=(XY..XY)\r\n" + pairs, true},
      {"a mass spectrum on an even axis",
       head + "##DATA TYPE=MASS SPECTRUM\r\n##FIRSTX=10\r\n##LASTX=12\r\n##NPOINTS=3\r\n"
              "##XYDATA=(X++(Y..Y))\r\n10 5 9 7\r\n##END=\r\n",
       true},
      {"an NTUPLES table of PEAKS",
       head + "##DATA TYPE=INFRARED SPECTRUM\r\n##NTUPLES=INFRARED SPECTRUM\r\n##VAR_NAME=WAVENUMBERS, "
              "ABSORBANCE, PAGE NUMBER\r\n##SYMBOL=X, Y, PAGE\r\n##VAR_TYPE=INDEPENDENT, DEPENDENT, PAGE\r\n"
              "##UNITS=1/CM, ABSORBANCE,\r\n##PAGE=PAGE=1\r\n##NPOINTS=3\r\n##DATA TABLE=(XY..XY), PEAKS\r\n"
              "1000,0.5 1500,0.8 2000,0.1\r\n##END NTUPLES=INFRARED SPECTRUM\r\n##END=\r\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder dir;
    dir.write("in.jdx", c.jdx);
    Outcome run = run_program(dir, "", {"-t", "svg", "in.jdx"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::optional<Facts> f = read_facts(dir.file("in.svg"));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->lines.size(), 1u);
    EXPECT_EQ(f->lines[0].sticks, c.sticks ? 3 : 0);
    // As SPC, the technique code or the unit code keeps what they are.
    run = run_program(dir, "", {"-o", "in.spc", "in.jdx"});
    ASSERT_EQ(run.code, 0) << run.err;
    run = run_program(dir, "", {"-t", "svg", "in.spc"});
    ASSERT_EQ(run.code, 0) << run.err;
    f = read_facts(dir.file("in.svg"));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->lines.size(), 1u);
    const bool mass = c.jdx.find("MASS") != std::string::npos || c.jdx.find("M/Z") != std::string::npos;
    EXPECT_EQ(f->lines[0].sticks, mass ? 3 : 0) << "an SPC file tells a mass spectrum, not a peak table";
  }
}

// The pixels of the line's colour in the picture as rsvg-convert renders it.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  double top_x = 0;  // the mean column of the topmost of them
  struct Column {
    int x, top, bottom;
  };
  std::vector<Column> columns;  // each pixel column that holds any, when asked for
};

std::string rsvg_missing() {
  return std::system("rsvg-convert --version > /dev/null 2>&1") == 0
             ? ""
             : "SKIPPED: rsvg-convert is missing, so the picture cannot be rendered (Debian: apt-get install "
               "librsvg2-bin)";
}

std::optional<Box> rendered_line(const std::string& svg_path, const std::string& colour, bool columns = false) {
  const std::string png = svg_path + ".png", probe = svg_path + ".probe";
  if (std::system(("rsvg-convert -o '" + png + "' '" + svg_path + "'").c_str()) != 0) {
    ADD_FAILURE() << "rsvg-convert refused " << svg_path;
    return std::nullopt;
  }
  const std::string cmd =
      "/usr/bin/python3 '" SPCCONV_SVG_TESTS "/png_probe.py' '" + png + "' " + colour + (columns ? " columns" : "") +
      " > '" + probe + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp(probe);
  std::istringstream in(slurp(probe));
  Box b;
  std::string word;
  in >> word >> b.left >> b.top >> b.right >> b.bottom >> word >> b.top_x;
  if (!in) {
    ADD_FAILURE() << "png_probe.py: " << slurp(probe);
    return std::nullopt;
  }
  for (Box::Column c{}; in >> word >> c.x >> c.top >> c.bottom;) b.columns.push_back(c);
  return b;
}

TEST(SvgRendering, LinePixelsLieWhereTheSpectrumsMaximumAndMinimumSay) {
  if (std::string why = python_missing(); !why.empty()) GTEST_SKIP() << why;
  if (std::string why = rsvg_missing(); !why.empty()) GTEST_SKIP() << why;
  // The same points, 200 to 800 in the file, drawn in several units.
  struct Case {
    const char* what;
    std::uint8_t x_code, technique;
    bool falls;
  };
  const Case cases[] = {
      {"nanometres rise", 3, 0, false},
      {"wavenumbers fall", 1, 0, true},
      {"ppm fall", 10, 0, true},
      {"the hertz of an NMR spectrum fall", 6, 10, true},
      {"other hertz rise", 6, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Description d;
    d.x_code = c.x_code;
    d.technique = c.technique;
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
    EXPECT_EQ(right_half, c.falls);
  }
}

// The rendered sticks: colour only at the peaks' abscissae, each column of it
// from the zero line up to its peak.
void expect_sticks_rendered(const Box& b, const Facts& f, const std::vector<float>& x, const std::vector<float>& y) {
  std::vector<int> seen(x.size(), 0);
  for (const Box::Column& c : b.columns) {
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
      if (std::fabs(f.x_pixel(x[i]) - c.x) < std::fabs(f.x_pixel(x[nearest]) - c.x)) nearest = i;
    SCOPED_TRACE("pixel column " + std::to_string(c.x) + ", the stick at " + std::to_string(x[nearest]));
    EXPECT_LT(std::fabs(f.x_pixel(x[nearest]) - (c.x + 0.5)), 2.0) << "nothing between the sticks";
    EXPECT_NEAR(c.bottom, f.y_pixel(0), 2.0);
    EXPECT_GE(c.top, f.y_pixel(y[nearest]) - 2.0);
    if (std::fabs(f.x_pixel(x[nearest]) - (c.x + 0.5)) < 0.8) {
      EXPECT_NEAR(c.top, f.y_pixel(y[nearest]), 2.0);
      ++seen[nearest];
    }
  }
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_GT(seen[i], 0) << "the stick at " << x[i];
}

TEST(SvgRendering, SticksStandFromZeroWithNothingBetweenThem) {
  if (std::string why = python_missing(); !why.empty()) GTEST_SKIP() << why;
  if (std::string why = rsvg_missing(); !why.empty()) GTEST_SKIP() << why;
  Description d;
  d.peaks = true;
  const std::vector<float> x = {100, 150, 230, 240, 400, 500}, y = {1.0f, 0.5f, 0.8f, 0.2f, 0.05f, 1.0f};
  Spectrum s = spectrum_of(x, y, d);
  Folder dir;
  const std::string path = write_picture(dir, std::span<const Spectrum>(&s, 1));
  std::optional<Facts> f = read_facts(path);
  ASSERT_TRUE(f);
  std::optional<Box> b = rendered_line(path, "0047ab", true);
  ASSERT_TRUE(b);
  expect_sticks_rendered(*b, *f, x, y);
}

// The README's NMR and mass-spectrum pictures are what the program draws of
// the example files; rendered, the NMR axis falls and the peaks are sticks.
TEST(SvgReadmePicture, NmrAndMassSpectrumAreWhatTheProgramDrawsOfTheExamples) {
  const fs::path source = SPCCONV_SOURCE_DIR;
  const std::string readme = slurp((source / "README.md").string());
  Folder dir;
  for (const char* name : {"ethanol-1H", "ethanol-MS"})
    dir.write(std::string(name) + ".jdx", slurp((source / "examples" / (std::string(name) + ".jdx")).string()));
  const Outcome run = run_program(dir, "", {"-t", "svg", "ethanol-1H.jdx", "ethanol-MS.jdx"});
  ASSERT_EQ(run.code, 0) << run.err;
  for (const char* name : {"ethanol-1H.svg", "ethanol-MS.svg"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dir.read(name), slurp((source / "examples" / name).string()))
        << "examples/" << name << " is not what the program writes: run spcconv -t svg on the example in examples/";
    EXPECT_NE(readme.find(std::string("](examples/") + name + ")"), std::string::npos);
  }
  if (std::string why = python_missing(); !why.empty()) GTEST_SKIP() << why;
  std::optional<Facts> nmr = read_facts(dir.file("ethanol-1H.svg"));
  std::optional<Facts> ms = read_facts(dir.file("ethanol-MS.svg"));
  ASSERT_TRUE(nmr && ms);
  EXPECT_TRUE(x_falls(*nmr));
  EXPECT_EQ(nmr->x_title, "PPM");
  ASSERT_EQ(ms->lines.size(), 1u);
  EXPECT_EQ(ms->lines[0].sticks, 15);
  if (std::string why = rsvg_missing(); !why.empty()) GTEST_SKIP() << why;
  // The methyl triplet at 1.22 ppm is the highest peak: right of the middle.
  std::optional<Box> b = rendered_line(dir.file("ethanol-1H.svg"), "0047ab");
  ASSERT_TRUE(b);
  EXPECT_NEAR(b->top_x, nmr->x_pixel(1.22), 2.0);
  EXPECT_GT(b->top_x, nmr->frame_x + nmr->frame_width / 2);
  const std::vector<Spectrum> peaks = read_every_spectrum(source / "examples/ethanol-MS.jdx");
  ASSERT_EQ(peaks.size(), 1u);
  std::vector<float> x, y;
  for (std::int32_t I = 1; I <= peaks[0].NPTS; ++I) x.push_back(peaks[0].x(I)), y.push_back(peaks[0].y(I));
  b = rendered_line(dir.file("ethanol-MS.svg"), "0047ab", true);
  ASSERT_TRUE(b);
  expect_sticks_rendered(*b, *ms, x, y);
}

TEST(SvgReadmePicture, IsWhatTheLibraryWritesOfTheExample) {
  const fs::path source = SPCCONV_SOURCE_DIR;
  recio::Runtime rt(recio::Profile::classic());
  Spectrum s;
  constexpr int kUnit = 5;
  recio::open(rt, kUnit, (source / "examples/PS.XY").string(), {.use = recio::Use::Read});
  columns::RDXY(rt, kUnit, s);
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
