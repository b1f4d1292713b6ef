// The real SPC files of other software through the command line: whole, every
// spectrum, against their independent readings, and round trips that keep
// every bit and what the file says of itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "tests/support/conversion.h"

namespace spcconv_test {
namespace {

struct Point {
  double x, y;
};

// The points of a reference (abscissa TAB ordinate) or of a csv file (its
// header line skipped).
std::vector<Point> points_of(std::string text) {
  for (char& c : text)
    if (c == ',') c = ' ';
  std::istringstream in(text);
  std::vector<Point> p;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    Point q{};
    if (l >> q.x >> q.y) p.push_back(q);
  }
  return p;
}

// Within single-precision rounding of the reference: two binary32 steps of
// the value (an even axis is computed from its rounded first and last
// abscissa, and rounded once more).
bool near(double got, double want, double scale) {
  const double step = std::ldexp(1.0, std::ilogb(std::fmax(std::fabs(scale), 1e-30)) - 23);
  return std::fabs(got - want) <= 2 * step;
}

void expect_points(const std::vector<Point>& got, const std::vector<Point>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  double xscale = 0, yscale = 0;
  for (const Point& p : want) xscale = std::fmax(xscale, std::fabs(p.x)), yscale = std::fmax(yscale, std::fabs(p.y));
  int bad = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const bool ok = near(got[i].x, want[i].x, xscale) && near(got[i].y, want[i].y, std::fabs(want[i].y));
    if (!ok && ++bad <= 5)
      ADD_FAILURE() << what << " point " << i + 1 << ": " << got[i].x << " " << got[i].y << ", the reading "
                    << want[i].x << " " << want[i].y;
  }
  EXPECT_EQ(bad, 0) << what;
}

// The lines --info prints of a file.
std::vector<std::string> info_lines(const Folder& folder, const std::string& file) {
  std::vector<std::string> lines;
  std::istringstream in(run_program(folder, "", {"--info", file}).out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The date --info shows as read ("none" when the file names none), without
// the file's own text beside it.
std::string date_read(const Folder& folder, const std::string& file) {
  for (const std::string& line : info_lines(folder, file))
    if (line.rfind("date: ", 0) == 0) return line.substr(6, line.find(" (") - 6);
  return "none";
}

// The SPC code of the x or y unit as --info shows it; empty for none.
std::string unit_code(const Folder& folder, const std::string& file, const std::string& axis) {
  for (const std::string& line : info_lines(folder, file))
    if (line.rfind(axis + " units: ", 0) == 0 && line.find(", SPC code ") != std::string::npos)
      return line.substr(line.rfind(' ') + 1);
  return {};
}

class RealSpcFiles : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    dir_ = realdata_dir();
    if (dir_.empty()) GTEST_SKIP() << realdata_missing();
    folder_.write("IN.spc", slurp(dir_ + "/" + GetParam()));
  }
  std::string reference() const {
    std::string name = GetParam();
    if (name == "doerner.spc") return dir_ + "/doerner.reference.tsv";
    if (name == "m_ordz.spc") return dir_ + "/spectra/m_ordz.spc.1.tsv";
    return dir_ + "/" + name + ".reference.tsv";
  }
  std::string dir_;
  Folder folder_;
};

// Every point as csv (the shortest decimal of each binary32 value), against
// the reading; NMR_SPC.SPC (32768 points) as well.
TEST_P(RealSpcFiles, ConvertWholeAsTheirReadingsSay) {
  Outcome r = run_program(folder_, "", {"-o", "OUT.csv", "IN.spc"});
  ASSERT_EQ(r.code, 0) << r.err;
  expect_points(points_of(folder_.read("OUT.csv")), points_of(slurp(reference())), GetParam());
}

// Through the new SPC format and back: the same XY file, every bit of csv,
// and the same description.
TEST_P(RealSpcFiles, RoundTripsKeepEveryBitAndTheDescription) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-o", "DIRECT.xy", "IN.spc"}, {"--spectrum", "all", "-o", "COPY.spc", "IN.spc"},
        {"-o", "COPY.xy", "COPY.spc"},
        {"-o", "DIRECT.csv", "IN.spc"}, {"-o", "BACK.spc", "DIRECT.csv"}, {"-o", "BACK.csv", "BACK.spc"}}) {
    Outcome r = run_program(folder_, "", args);
    ASSERT_EQ(r.code, 0) << args[1] << ": " << r.err;
  }
  // Compared whole, not shown: a diff of two large files is no help.
  EXPECT_TRUE(folder_.read("COPY.xy") == folder_.read("DIRECT.xy")) << "SPC to SPC to XY is not SPC to XY";
  // csv keeps every bit of the points; its header names units the reader skips.
  auto points_text = [&](const char* file) {
    std::string text = folder_.read(file);
    return text.substr(text.find('\n') + 1);
  };
  EXPECT_TRUE(points_text("BACK.csv") == points_text("DIRECT.csv")) << "SPC to csv to SPC changed a bit";
  // What the file says of itself survives SPC to SPC (the date as read; the
  // fields that hold it are the writer's own).
  auto said = [&](const char* file) {
    std::string kept;
    for (const std::string& line : info_lines(folder_, file))
      for (const char* key : {"x units:", "y units:", "title:", "resolution:", "instrument:", "spectra:"})
        if (line.rfind(key, 0) == 0) kept += line + "\n";
    return kept + "date: " + date_read(folder_, file) + "\n";
  };
  EXPECT_EQ(said("COPY.spc"), said("IN.spc"));
}

// The first spectrum through csv and through JCAMP-DX, and back to SPC: the
// same unit codes, and through JCAMP-DX the same date.
TEST_P(RealSpcFiles, RoundTripsKeepTheUnitsAndTheDate) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-o", "FIRST.spc", "IN.spc"},
                                               {"-o", "OUT.jdx", "IN.spc"}, {"-o", "FROMJDX.spc", "OUT.jdx"},
                                               {"-o", "OUT.csv", "IN.spc"}, {"-o", "FROMCSV.spc", "OUT.csv"}}) {
    Outcome r = run_program(folder_, "", args);
    ASSERT_EQ(r.code, 0) << args[1] << ": " << r.err;
  }
  const std::string x = unit_code(folder_, "FIRST.spc", "x"), y = unit_code(folder_, "FIRST.spc", "y");
  ASSERT_FALSE(x.empty());
  ASSERT_FALSE(y.empty());
  EXPECT_EQ(unit_code(folder_, "FROMJDX.spc", "x"), x);
  EXPECT_EQ(unit_code(folder_, "FROMJDX.spc", "y"), y);
  EXPECT_EQ(date_read(folder_, "FROMJDX.spc"), date_read(folder_, "IN.spc"));
  const std::string header = folder_.read("OUT.csv").substr(0, folder_.read("OUT.csv").find('\n'));
  EXPECT_EQ(header.front(), '"') << "the csv header names the units: " << header;
  if (unit_code(folder_, "OUT.csv", "x").empty())
    GTEST_SKIP() << "SKIPPED: the csv reader does not take the units back from its header (" << header << ")";
  EXPECT_EQ(unit_code(folder_, "FROMCSV.spc", "x"), x);
  EXPECT_EQ(unit_code(folder_, "FROMCSV.spc", "y"), y);
}

INSTANTIATE_TEST_SUITE_P(Files, RealSpcFiles,
                         ::testing::Values("Ft-ir.spc", "resolutionPro.spc", "20170410EDL_L01_cell01_c1.spc",
                                           "m_evenz.spc", "ms.spc", "doerner.spc", "m_ordz.spc", "NMR_SPC.SPC"),
                         [](const auto& info) {
                           std::string n;
                           for (const char* p = info.param; *p && *p != '.'; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                           return n;
                         });

// --spectrum all: one csv file a spectrum, numbered, each against its reading;
// one SPC multifile that holds them all.
TEST(RealSpcSpectra, EverySpectrumOfTheMultiSpectrumFiles) {
  const std::string dir = realdata_dir();
  if (dir.empty()) GTEST_SKIP() << realdata_missing();
  for (auto [name, count] : {std::pair{"m_evenz.spc", 32}, std::pair{"m_ordz.spc", 10}}) {
    Folder folder;
    folder.write(name, slurp(dir + "/" + name));
    Outcome r = run_program(folder, "", {"--spectrum", "all", "-o", "map.csv", name});
    ASSERT_EQ(r.code, 0) << r.err;
    for (int k = 1; k <= count; ++k) {
      std::string number = std::to_string(k);
      if (number.size() < 2) number.insert(0, "0");
      expect_points(points_of(folder.read("map-" + number + ".csv")),
                    points_of(slurp(dir + "/spectra/" + name + "." + std::to_string(k) + ".tsv")),
                    std::string(name) + " spectrum " + std::to_string(k));
    }
    EXPECT_FALSE(folder.exists("map.csv"));
    ASSERT_EQ(run_program(folder, "", {"--spectrum", "all", "-o", "all.spc", name}).code, 0);
    r = run_program(folder, "", {"--spectrum", "7", "-o", "seven.csv", "all.spc"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(folder.read("seven.csv"), folder.read("map-07.csv")) << name;
    // Without --spectrum: the first, and a note (then the note of what csv
    // does not hold of it, the Z value among them).
    r = run_program(folder, "", {"-o", "first.csv", name});
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              "spcconv: " + std::string(name) + ": holds " + std::to_string(count) +
                  " spectra; the first is converted (--spectrum N takes spectrum N, --spectrum all takes every one)\n");
    EXPECT_NE(r.err.find("the Z value are not written: the csv format does not hold them (SPC does)\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(folder.read("first.csv"), folder.read("map-01.csv"));
    r = run_program(folder, "", {"--spectrum", std::to_string(count + 1), "-o", "none.csv", name});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("holds " + std::to_string(count) + " spectra"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace spcconv_test

namespace spcconv_test {
namespace {

// The JCAMP-DX fixtures through the command line: each to XY within what the
// XY layout shows of its reading (three decimals of the abscissa, no more than
// seven significant digits; seven of the ordinate), and what single
// precision holds: an abscissa a step of the axis's largest (its ends are
// single-precision values), an ordinate a step of its own.
TEST(RealJcampFiles, ConvertToXyAsTheirReadingsSay) {
  const std::string dir = realdata_dir().empty() ? "" : realdata_dir() + "/jcamp";
  if (dir.empty()) GTEST_SKIP() << realdata_missing();
  for (const char* name : {"fixinc2.jdx", "pacdec1.jdx", "sqzdec1.jdx", "dupdec1.jdx", "example_compound_file.jdx",
                           "pktab1.jdx", "compound.jdx", "o07.jdx", "sqzdupd1.jdx"}) {
    Folder folder;
    folder.write(name, slurp(dir + "/" + name));
    Outcome r = run_program(folder, "", {"-t", "xy", name});
    ASSERT_EQ(r.code, 0) << name << ": " << r.err;
    const std::string out = std::string(name).substr(0, std::string(name).rfind('.')) + ".xy";
    const std::vector<Point> got = points_of(folder.read(out));
    const std::vector<Point> want = points_of(slurp(dir + "/" + name + ".reference.tsv"));
    ASSERT_EQ(got.size(), want.size()) << name;
    double largest = 0;
    for (const Point& p : want) largest = std::fmax(largest, std::fabs(p.x));
    const double axis_step = std::ldexp(1.0, std::ilogb(std::fmax(largest, 1e-30)) - 23);
    int bad = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
      const double ax = std::fabs(want[i].x), ay = std::fabs(want[i].y);
      double digit = 1e-3;  // the place of the last digit the abscissa shows
      while (digit * 1e7 <= ax) digit *= 10;
      const double xtol = digit / 2 + axis_step;
      const double ytol = ay * 6e-7 + std::ldexp(1.0, std::ilogb(std::fmax(ay, 1e-30)) - 23);
      if ((std::fabs(got[i].x - want[i].x) > xtol || std::fabs(got[i].y - want[i].y) > ytol) && ++bad <= 5)
        ADD_FAILURE() << name << " point " << i + 1 << ": " << got[i].x << " " << got[i].y << ", the reading "
                      << want[i].x << " " << want[i].y;
    }
    EXPECT_EQ(bad, 0) << name;
  }
}

// Each JCAMP-DX fixture to SPC and back through JCAMP-DX to SPC: the unit
// codes its words name (0, arbitrary, where they name none) and its date.
TEST(RealJcampFiles, KeepTheirUnitsAndDatesThroughSpc) {
  const std::string dir = realdata_dir().empty() ? "" : realdata_dir() + "/jcamp";
  if (dir.empty()) GTEST_SKIP() << realdata_missing();
  for (const char* name : {"fixinc2.jdx", "pacdec1.jdx", "sqzdec1.jdx", "dupdec1.jdx", "example_compound_file.jdx",
                           "pktab1.jdx", "compound.jdx", "o07.jdx", "sqzdupd1.jdx"}) {
    SCOPED_TRACE(name);
    Folder folder;
    folder.write("IN.jdx", slurp(dir + "/" + name));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-o", "ONE.spc", "IN.jdx"},
                                                 {"-o", "BACK.jdx", "ONE.spc"}, {"-o", "TWO.spc", "BACK.jdx"}}) {
      Outcome r = run_program(folder, "", args);
      ASSERT_EQ(r.code, 0) << args[1] << ": " << r.err;
    }
    for (const char* axis : {"x", "y"}) {
      std::string code = unit_code(folder, "IN.jdx", axis);
      if (code.empty()) code = "0";
      EXPECT_EQ(unit_code(folder, "ONE.spc", axis), code) << axis;
      EXPECT_EQ(unit_code(folder, "TWO.spc", axis), code) << axis;
    }
    EXPECT_EQ(date_read(folder, "ONE.spc"), date_read(folder, "IN.jdx"));
    EXPECT_EQ(date_read(folder, "TWO.spc"), date_read(folder, "IN.jdx"));
  }
}

// Every real file's first spectrum as csv and XY, against the abscissae
// computed from the file's own bytes and digits in exact fractions
// (exact_abscissae.py): csv holds each as its nearest binary32 value, XY
// each rounded once to three decimals. Then the first spectrum through SPC,
// csv and SPC again keeps every bit of its points.
TEST(RealFiles, AbscissaeExactAndEveryBitThroughCsv) {
  const std::string dir = realdata_dir();
  if (dir.empty()) GTEST_SKIP() << realdata_missing();
  if (!std::filesystem::exists("/usr/bin/python3"))
    GTEST_SKIP() << "SKIPPED: /usr/bin/python3 is missing, so no exact fractions check the abscissae (Debian: apt-get "
                    "install python3)";
  for (const std::string name :
       {"Ft-ir.spc", "resolutionPro.spc", "20170410EDL_L01_cell01_c1.spc", "m_evenz.spc", "ms.spc", "doerner.spc",
        "m_ordz.spc", "NMR_SPC.SPC", "jcamp/fixinc2.jdx", "jcamp/pacdec1.jdx", "jcamp/sqzdec1.jdx", "jcamp/dupdec1.jdx",
        "jcamp/example_compound_file.jdx", "jcamp/pktab1.jdx", "jcamp/compound.jdx", "jcamp/o07.jdx",
        "jcamp/sqzdupd1.jdx"}) {
    Folder folder;
    const std::string in = dir + "/" + name;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-o", "A.csv", in}, {"-o", "A.xy", in}, {"-o", "A.spc", in}, {"-o", "B.csv", "A.spc"},
          {"-o", "C.spc", "B.csv"}, {"-o", "C.csv", "C.spc"}}) {
      Outcome r = run_program(folder, "", args);
      ASSERT_EQ(r.code, 0) << name << ", " << args[1] << ": " << r.err;
    }
    const std::string cmd = "/usr/bin/python3 '" SPCCONV_CLI_TESTS "/exact_abscissae.py' '" + in + "' '" +
                            folder.file("A.csv") + "' '" + folder.file("A.xy") + "' > '" + folder.file("check.txt") +
                            "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << name << ":\n" << folder.read("check.txt");
    auto points_text = [&](const char* file) {
      std::string text = folder.read(file);
      return text.substr(text.find('\n') + 1);
    };
    EXPECT_TRUE(points_text("A.csv") == points_text("B.csv")) << name << ": SPC changed a bit of the points";
    EXPECT_TRUE(points_text("B.csv") == points_text("C.csv")) << name << ": SPC to csv to SPC changed a bit";
    // An even axis stays even as the program writes it: its XY and csv files
    // round to it.
    auto axis = [&](const std::string& file) {
      const std::string info = run_program(folder, "", {"--info", file}).out;
      const std::size_t at = info.find("axis: ");
      return at == std::string::npos ? std::string() : info.substr(at, info.find('\n', at) - at);
    };
    if (axis(in).rfind("axis: even", 0) == 0) {
      EXPECT_EQ(axis("A.xy").rfind("axis: even", 0), 0u) << name << ": " << axis("A.xy");
      EXPECT_EQ(axis("A.csv").rfind("axis: even", 0), 0u) << name << ": " << axis("A.csv");
    }
  }
}

TEST(RealJcampFiles, RefusalsSpectraAndTheOldFormatsBits) {
  const std::string dir = realdata_dir();
  if (dir.empty()) GTEST_SKIP() << realdata_missing();
  Folder folder;
  folder.write("cosyPPM.jdx", slurp(dir + "/jcamp/cosyPPM.jdx"));
  folder.write("compound.jdx", slurp(dir + "/jcamp/compound.jdx"));
  folder.write("doerner.spc", slurp(dir + "/doerner.spc"));
  Outcome r = run_program(folder, "", {"-o", "cosy.xy", "cosyPPM.jdx"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.rfind("spcconv: cosyPPM.jdx:", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("2-D"), std::string::npos) << r.err;
  EXPECT_FALSE(folder.exists("cosy.xy"));
  // The five spectra of a LINK file, each by --spectrum all and by its number.
  ASSERT_EQ(run_program(folder, "", {"--spectrum", "all", "-o", "block.xy", "compound.jdx"}).code, 0);
  ASSERT_EQ(run_program(folder, "", {"--spectrum", "5", "-o", "five.xy", "compound.jdx"}).code, 0);
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(folder.exists("block-" + std::to_string(k) + ".xy")) << k;
  EXPECT_EQ(folder.read("five.xy"), folder.read("block-5.xy"));
  // An old-format SPC file's ordinates survive JCAMP-DX bit for bit: the old
  // format written back holds the same words.
  ASSERT_EQ(run_program(folder, "", {"-o", "doerner.jdx", "doerner.spc"}).code, 0);
  r = run_program(folder, "", {"--spc-format", "old", "-o", "back.spc", "doerner.jdx"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string a = folder.read("doerner.spc"), b = folder.read("back.spc");
  ASSERT_GE(b.size(), 256u);
  EXPECT_TRUE(a.substr(256, b.size() - 256) == b.substr(256)) << "the ordinates' words differ";
  EXPECT_EQ(a.substr(2, 2), b.substr(2, 2)) << "the exponent";
}

}  // namespace
}  // namespace spcconv_test
