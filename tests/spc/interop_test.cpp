// SPC files written by spcconv, read by an independent parser (the npm package
// spc-parser, version pinned in interop/package-lock.json).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "recio/runtime.h"
#include "spc/spc_reader.h"
#include "spc/spc_writer.h"
#include "tests/support/conversion.h"
#include "tests/support/npm_install.h"

namespace spcconv_test {
namespace {

bool have(const char* tool) { return std::system((std::string(tool) + " --version > /dev/null 2>&1").c_str()) == 0; }

struct Point {
  double x, y;
};

class Interop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have("node") || !have("npm"))
      GTEST_SKIP() << "SKIPPED: node or npm is missing, so the SPC files cannot be checked with the independent "
                      "parser (Debian: apt-get install nodejs npm)";
    dir_ = SPCCONV_INTEROP_DIR;
    const NpmInstall install = install_npm_package(dir_, "spc-parser");
    if (install.installed) return;
    // Only a registry out of reach is a reason to skip; any other failure of
    // the install is a failure of the test.
    if (install.registry_unreachable)
      GTEST_SKIP() << "SKIPPED: the npm registry cannot be reached, so the independent SPC parser could not be "
                      "installed:\n"
                   << slurp(install.log);
    FAIL() << "npm ci failed although the registry answers:\n" << slurp(install.log);
  }

  // Writes the points as an XY file, converts it to SPC with the memo, and
  // returns what the parser reads, sorted by abscissa.
  std::vector<Point> parsed(const Folder& dir, const std::string& xy, const std::string& memo, std::string& header,
                            std::string& parser_out) {
    dir.write("IN.XY", xy);
    Outcome r = run_program(dir, "k\nIN.XY\n2\nOUT.SPC\n5\n" + memo + "\nn\n");
    EXPECT_EQ(r.code, 0) << r.err;
    header = dir.read("OUT.SPC").substr(0, 256);
    std::string cmd = "node '" + dir_ + "/parse_spc.js' '" + dir.file("OUT.SPC") + "' > '" + dir.file("parsed.txt") + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    parser_out = dir.read("parsed.txt");
    std::istringstream in(parser_out);
    std::string first, memo_line;
    std::getline(in, first);
    std::getline(in, memo_line);
    std::vector<Point> pts;
    for (std::string line; std::getline(in, line);) {
      char* end = nullptr;
      double x = std::strtod(line.c_str(), &end);  // strtod reads the NaN it gives a lone point
      pts.push_back({x, std::strtod(end, nullptr)});
    }
    std::sort(pts.begin(), pts.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    return pts;
  }

  std::string dir_;
};

TEST_F(Interop, ParserReadsCountAbscissaeMemoAndOrdinates) {
  struct Case {
    double x0, step, scale;
    int n;
  } cases[] = {{4000, -2, 1500.0, 1801}, {400, 0.5, 3e-6, 700}, {1234.5, -1, -7.25, 1}, {100, 1, 20.0, 16384}};
  for (const Case& c : cases) {
    Folder dir;
    std::string xy;
    std::vector<Point> want;
    for (int i = 0; i < c.n; ++i) {
      float x = static_cast<float>(c.x0 + c.step * i);
      float y = static_cast<float>(c.scale * std::sin(i * 0.37) + c.scale * 0.1);
      char line[64];
      std::snprintf(line, sizeof line, "%.9g %.9g\n", x, y);
      xy += line;
      want.push_back({x, y});
    }
    std::string memo = "interop check, " + std::to_string(c.n) + " points";
    std::string header, raw;
    std::vector<Point> got = parsed(dir, xy, memo, header, raw);

    std::istringstream in(raw);
    long n = 0;
    double first = 0, last = 0;
    in >> n >> first >> last;
    std::string memo_line;
    std::getline(in, memo_line);
    std::getline(in, memo_line);
    EXPECT_EQ(n, c.n);
    EXPECT_EQ(static_cast<float>(first), static_cast<float>(want.front().x));
    // The writer stores the last abscissa of the buffer, which the reader of
    // an XY file takes as it stands.
    EXPECT_EQ(static_cast<float>(last), static_cast<float>(want.back().x));
    EXPECT_EQ(memo_line, memo);

    const auto iexp = static_cast<std::int16_t>(static_cast<unsigned char>(header[2]) |
                                                static_cast<unsigned char>(header[3]) << 8);  // little-endian
    double quantum = std::ldexp(1.0, iexp - 32);
    std::sort(want.begin(), want.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    ASSERT_EQ(got.size(), want.size());
    int bad = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (std::fabs(got[i].y - want[i].y) >= quantum && ++bad < 5)
        ADD_FAILURE() << "point " << i << ": parser " << got[i].y << ", written " << want[i].y << ", quantum " << quantum;
    }
    EXPECT_EQ(bad, 0) << c.n << " points";
  }
}

// The new format as the command line writes it: one spectrum on an even or a
// stored axis, several on one axis (TMULTI) and several of their own counts
// and abscissae (TXYXYS). The parser gives every spectrum with its abscissae
// ascending; every ordinate is the binary32 value written, every stored
// abscissa too, and an even one lies within a binary32 step of the axis.
// Every subfile's exponent byte is 80h, never the 0 for which the parser
// would take the header's exponent instead.
TEST_F(Interop, ParserReadsEverySpectrumOfTheNewFormat) {
  using spectrum::Spectrum;
  auto make = [](std::int32_t n, float x0, float dx, bool stored, float scale) {
    Spectrum s(spectrum::kMaxPoints);
    s.NPTS = n;
    for (std::int32_t I = 1; I <= n; ++I) {
      // Stored abscissae bend away from the straight line, so that they are uneven.
      s.X(I) = x0 + dx * static_cast<float>(I - 1) + (stored ? 1e-3f * static_cast<float>((I - 1) * (I - 1)) : 0.0f);
      s.Y(I) = scale * static_cast<float>(std::sin(0.37 * I)) + 1e-7f * static_cast<float>(I);
    }
    s.XFIRST = s.x(1);
    s.XLAST = s.x(n);
    s.axis = stored ? spectrum::Axis::Stored : spectrum::Axis::Even;
    return s;
  };
  struct Case {
    const char* name;
    std::vector<Spectrum> spectra;
    int flags;
  } cases[] = {
      {"one even, descending", {make(1801, 4000, -2, false, 1500)}, 0x00},
      {"one stored", {make(700, 400, 0.5f, true, 3e-6f)}, 0x80},
      {"TMULTI", {make(300, 100, 1, false, 1), make(300, 100, 1, false, -20), make(300, 100, 1, false, 7e5f)}, 0x04},
      {"TXYXYS", {make(50, 42, 0.25f, true, 9), make(80, 10, 3, true, -1e-9f), make(1, 5, 0, false, 2)}, 0xC4},
  };
  recio::Runtime rt{recio::Profile::modern()};
  spc::UnitPool pool;
  for (const Case& c : cases) {
    Folder dir;
    spc::write_spc(rt, pool, dir.file("NEW.SPC"), c.spectra, {});
    ASSERT_EQ(static_cast<unsigned char>(dir.read("NEW.SPC")[0]), c.flags) << c.name;
    std::string cmd = "node '" + dir_ + "/parse_all.js' '" + dir.file("NEW.SPC") + "' > '" + dir.file("parsed.txt") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << c.name;
    std::vector<std::vector<Point>> got;
    std::istringstream in(dir.read("parsed.txt"));
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("# ", 0) == 0) {
        got.emplace_back();
        continue;
      }
      char* end = nullptr;
      const double x = std::strtod(line.c_str(), &end);
      ASSERT_FALSE(got.empty());
      got.back().push_back({x, std::strtod(end, nullptr)});
    }
    ASSERT_EQ(got.size(), c.spectra.size()) << c.name;
    for (std::size_t K = 0; K < got.size(); ++K) {
      const Spectrum& s = c.spectra[K];
      ASSERT_EQ(got[K].size(), static_cast<std::size_t>(s.NPTS)) << c.name << " spectrum " << K + 1;
      const bool descending = s.NPTS > 1 && s.x(1) > s.x(s.NPTS);
      int bad = 0;
      for (std::int32_t I = 1; I <= s.NPTS; ++I) {
        const Point& p = got[K][static_cast<std::size_t>(descending ? s.NPTS - I : I - 1)];
        const float x = s.x(I), y = s.y(I);
        const double step = std::ldexp(1.0, std::ilogb(std::fabs(x) + 1e-30) - 23);
        const bool x_ok = s.axis == spectrum::Axis::Stored ? std::bit_cast<std::uint32_t>(static_cast<float>(p.x)) ==
                                                                 std::bit_cast<std::uint32_t>(x)
                                                           : std::fabs(p.x - x) <= step;
        const bool y_ok = std::bit_cast<std::uint32_t>(static_cast<float>(p.y)) == std::bit_cast<std::uint32_t>(y);
        if ((!x_ok || !y_ok) && ++bad < 5)
          ADD_FAILURE() << c.name << " spectrum " << K + 1 << " point " << I << ": parser " << p.x << " " << p.y
                        << ", written " << x << " " << y;
      }
      EXPECT_EQ(bad, 0) << c.name;
    }
  }
}

// The log block the writer adds after the data (the records of the source,
// a text too long for its field): the parser still reads every spectrum, and
// reads the log text's lines and the memo as written.
TEST_F(Interop, ParserReadsTheLogText) {
  using spectrum::Spectrum;
  Spectrum s(spectrum::kMaxPoints);
  s.NPTS = 3;
  for (std::int32_t I = 1; I <= 3; ++I) {
    s.X(I) = static_cast<float>(I);
    s.Y(I) = 0.5f * static_cast<float>(I);
  }
  s.XFIRST = 1;
  s.XLAST = 3;
  s.axis = spectrum::Axis::Even;
  s.description.title = "memo";
  s.description.instrument = "IFS66V (Bruker)";
  s.description.records = {{"$MODEL", "PE Spectrum 2000"}, {"CAS NAME", "BENZENE"}};
  recio::Runtime rt{recio::Profile::modern()};
  spc::UnitPool pool;
  Folder dir;
  (void)spc::write_spc(rt, pool, dir.file("LOG.SPC"), std::vector{s}, {});
  for (const char* script : {"parse_log.js", "parse_all.js"}) {
    const std::string cmd = "node '" + dir_ + "/" + script + "' '" + dir.file("LOG.SPC") + "' > '" + dir.file("out.txt") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << script;
  }
  EXPECT_EQ(dir.read("out.txt"), "# 1 3\n1 0.5\n2 1\n3 1.5\n");
  const std::string cmd = "node '" + dir_ + "/parse_log.js' '" + dir.file("LOG.SPC") + "' > '" + dir.file("log.txt") + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(dir.read("log.txt"),
            "memo\nMODEL = PE Spectrum 2000\nCAS NAME = BENZENE\nSPECTROMETER/DATA SYSTEM = IFS66V (Bruker)\n");
}

}  // namespace
}  // namespace spcconv_test
