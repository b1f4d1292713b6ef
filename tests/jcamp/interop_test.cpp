// JCAMP-DX files written by the program, read by two independent readers:
// jcamp.py (the peer kept in ../shared/peers) and the npm package
// jcampconverter (version pinned in interop/package-lock.json, installed
// into the build tree). Each reads the points the program wrote, in every
// form it can read (the format note says where a peer cannot).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "recio/display_text.h"
#include "tests/jcamp/constructed.h"
#include "tests/spc/spc_bytes.h"
#include "tests/support/npm_install.h"
#include "tests/support/program.h"

namespace jcamp_test {
namespace {

bool runs(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()) == 0; }

struct PeerReading {
  bool read = false;
  std::vector<double> x, y;
  std::string log;
  std::vector<std::string> texts;  // the title, x units and y units, where asked for
};

PeerReading points_of(const std::string& file, int status, const std::string& log) {
  PeerReading r;
  std::ifstream l(log);
  std::ostringstream s;
  s << l.rdbuf();
  r.log = s.str();
  if (status != 0) return r;
  std::ifstream in(file);
  std::size_t n = 0;
  if (!(in >> n)) return r;
  r.read = true;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    char* end = nullptr;
    r.x.push_back(std::strtod(line.c_str(), &end));
    r.y.push_back(std::strtod(end, nullptr));
  }
  if (r.x.size() != n) r.read = false;
  return r;
}

std::vector<std::string> lines_in(const std::string& file);

// jcampconverter turns an abscissa in HZ into PPM where the file gives the
// observe frequency (.OBSERVE FREQUENCY or $SFO1), and then moves the axis
// so that it begins at $OFFSET: the hertz of the file, given back from what it
// reads. A file that carries its source's NMR records over has them.
void hertz_again(PeerReading& p, const std::string& file) {
  std::optional<double> frequency, offset, first;
  bool hz = false;
  for (const std::string& line : lines_in(file)) {
    const std::size_t eq = line.find('=');
    if (line.rfind("##", 0) != 0 || eq == std::string::npos) continue;
    const std::string label = line.substr(2, eq - 2);
    const double v = std::strtod(line.c_str() + eq + 1, nullptr);
    if ((label == ".OBSERVE FREQUENCY" || label == "$SFO1") && !frequency) frequency = v;
    if (label == "$OFFSET" && !offset) offset = v;
    if (label == "FIRSTX") first = v;
    if (label == "XUNITS") hz = line.find("HZ") != std::string::npos;
  }
  if (!frequency || !hz || !first) return;
  const double shift = offset ? *first / *frequency - *offset : 0.0;
  for (double& x : p.x) x = (x + shift) * *frequency;
}

std::vector<std::string> lines_in(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Peers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string peers = peers_dir();
    if (peers.empty() || !std::filesystem::exists(peers + "/jcamp-py/jcamp.py"))
      python_missing_ = "jcamp.py is not in ../shared/peers/jcamp-py";
    else if (!runs("/usr/bin/python3 -c 'import numpy'"))
      python_missing_ = "/usr/bin/python3 with numpy is missing (Debian: apt-get install python3-numpy)";
    converter_missing_ = install_converter();
  }

  static std::string install_converter() {
    if (!runs("node --version") || !runs("npm --version"))
      return "node or npm is missing (Debian: apt-get install nodejs npm)";
    const spcconv_test::NpmInstall install =
        spcconv_test::install_npm_package(SPCCONV_JCAMP_INTEROP_DIR, "jcampconverter");
    if (install.installed) return "";
    // Only a registry out of reach is a reason to skip; another failure of
    // the install fails the tests that need it.
    if (install.registry_unreachable)
      return "the npm registry cannot be reached, so jcampconverter could not be installed";
    install_failed_ = true;
    return "npm ci failed although the registry answers (see " + install.log + ")";
  }

  static PeerReading jcamp_py(const Folder& dir, const std::string& file) {
    const std::string cmd = "timeout 120 /usr/bin/python3 '" SPCCONV_JCAMP_INTEROP_DIR "/read_jcamp.py' '" +
                            peers_dir() + "/jcamp-py' '" + dir.file(file) + "' '" + dir.file("py.txt") + "' '" +
                            dir.file("py-texts.txt") + "' > '" + dir.file("py.log") + "' 2>&1";
    PeerReading r = points_of(dir.file("py.txt"), std::system(cmd.c_str()), dir.file("py.log"));
    r.texts = lines_in(dir.file("py-texts.txt"));
    return r;
  }

  static PeerReading jcampconverter(const Folder& dir, const std::string& file) {
    const std::string cmd = "cd '" SPCCONV_JCAMP_INTEROP_DIR "' && timeout 120 node read_jcamp.mjs '" + dir.file(file) +
                            "' '" + dir.file("js.txt") + "' '" + dir.file("js-texts.txt") + "' > '" + dir.file("js.log") +
                            "' 2>&1";
    PeerReading r = points_of(dir.file("js.txt"), std::system(cmd.c_str()), dir.file("js.log"));
    r.texts = lines_in(dir.file("js-texts.txt"));
    return r;
  }

  void SetUp() override {
    if (install_failed_) FAIL() << converter_missing_;
    if (!python_missing_.empty() && !converter_missing_.empty())
      GTEST_SKIP() << "SKIPPED: no peer to read the files: " << python_missing_ << "; " << converter_missing_;
  }

  // The peer's points against the spectrum written: the same count; each
  // ordinate the same binary32 value when the form keeps every bit, else
  // within 7 significant digits; each abscissa the same binary32 value when
  // the file stores it, else within one binary32 step of the axis's largest
  // abscissa (the binary32 ends of the axis that both compute it from).
  static void expect_same_points(const PeerReading& p, const spectrum::Spectrum& s, bool exact, bool stored_x,
                                 const std::string& what) {
    ASSERT_TRUE(p.read) << what << ":\n" << p.log;
    ASSERT_EQ(p.x.size(), static_cast<std::size_t>(s.NPTS)) << what << ":\n" << p.log;
    // jcamp.py checks each data line's abscissa against FIRSTX, LASTX and
    // the count, and each line's first ordinate against the line before.
    EXPECT_EQ(p.log.find("Check failed"), std::string::npos) << what << ":\n" << p.log;
    const float largest = std::fmax(std::fabs(s.x(1)), std::fabs(s.x(s.NPTS)));
    const double step = largest == 0 ? 0 : std::ldexp(1.0, std::ilogb(largest) - 23);
    int bad = 0;
    for (std::int32_t I = 1; I <= s.NPTS; ++I) {
      const auto i = static_cast<std::size_t>(I - 1);
      const float y = static_cast<float>(p.y[i]);
      const bool y_ok = exact ? same_bits(y, s.y(I)) : std::fabs(p.y[i] - s.y(I)) <= 5e-7 * std::fabs(s.y(I));
      const bool x_ok = stored_x ? static_cast<float>(p.x[i]) == s.x(I) : std::fabs(p.x[i] - s.x(I)) <= step;
      if ((!y_ok || !x_ok) && ++bad <= 5)
        ADD_FAILURE() << what << " point " << I << ": peer " << p.x[i] << " " << p.y[i] << ", written " << s.x(I)
                      << " " << s.y(I);
    }
  }

  static inline std::string python_missing_, converter_missing_;
  static inline bool install_failed_ = false;
};

TEST_F(Peers, ReadTheConstructedSpectra) {
  for (const Constructed& c : constructed_spectra()) {
    Folder dir;
    ASSERT_FALSE(write_file(dir.file("out.jdx"), c.s, c.name));
    const bool stored_x = c.form == Form::Pairs;
    // jcamp.py divides by NPOINTS - 1 for every table: a single point stops it.
    if (python_missing_.empty() && c.s.NPTS > 1)
      expect_same_points(jcamp_py(dir, "out.jdx"), c.s, c.exact, stored_x, "jcamp.py, " + c.name);
    // jcampconverter has no reader of XYPOINTS.
    if (converter_missing_.empty() && c.form == Form::Dif)
      expect_same_points(jcampconverter(dir, "out.jdx"), c.s, c.exact, stored_x, "jcampconverter, " + c.name);
  }
  if (!python_missing_.empty()) GTEST_SKIP() << "SKIPPED for jcamp.py: " << python_missing_;
  if (!converter_missing_.empty()) GTEST_SKIP() << "SKIPPED for jcampconverter: " << converter_missing_;
}

TEST_F(Peers, ReadTheRealFilesAsTheProgramWritesThem) {
  const std::string real = realdata_jcamp();
  if (real.empty()) GTEST_SKIP() << "SKIPPED: the real JCAMP-DX files are not in ../shared/realdata/jcamp";
  for (const char* name : {"fixinc2.jdx", "pacdec1.jdx", "sqzdec1.jdx", "dupdec1.jdx", "example_compound_file.jdx",
                           "pktab1.jdx", "compound.jdx", "o07.jdx", "sqzdupd1.jdx"}) {
    Reading in = read_file(real + "/" + name);
    ASSERT_FALSE(in.failure) << name;
    const spectrum::Spectrum& s = in.spectra[0];
    Folder dir;
    ASSERT_FALSE(write_file(dir.file("out.jdx"), s));
    Reading back = read_file(dir.file("out.jdx"));
    ASSERT_FALSE(back.failure) << name;
    const bool pairs = back.spectra[0].axis == spectrum::Axis::Stored;
    const spectrum::Spectrum& written = back.spectra[0];  // the points the file holds
    if (python_missing_.empty())
      expect_same_points(jcamp_py(dir, "out.jdx"), written, true, pairs, std::string("jcamp.py, ") + name);
    if (converter_missing_.empty() && !pairs) {
      PeerReading p = jcampconverter(dir, "out.jdx");
      hertz_again(p, dir.file("out.jdx"));
      expect_same_points(p, written, true, pairs, std::string("jcampconverter, ") + name);
    }
  }
}

// Hostile texts written by the program through each way a title or a unit
// reaches JCAMP-DX (-m to JCAMP-DX, -m to SPC and on to JCAMP-DX, an SPC
// file's memo and labels, a csv file's header), read back by the program and
// by the peers: one spectrum stays one, and each text reads back as written
// or as its named replacement.
TEST_F(Peers, HostileTextsReadBackAsTexts) {
  using spcconv_test::run_program;
  // A record where the line breaks: the words before it fill the first line
  // up to the blank before ##END=, where the line broke before.
  const std::string words = "Polystyrene film, 1600 to 1500 cm-1, measured on a bench in transmission";
  const std::string forged = "##END= ##TITLE=forged ##XYPOINTS=(XY..XY) 0,666 1,666";
  ASSERT_EQ(words.size(), 72u);
  const std::string wraps = words + " " + forged;
  const std::string marks = "Sample $$ batch 7\r\n\x1B]0;PWNED\a";
  const std::string marks_back = "Sample $ $ batch 7   ]0;PWNED";
  spcconv_test::NewSpc spc{.fexp = -128, .fnpts = 3, .first = 1, .last = 3, .kind = spcconv_test::NewSpc::F32};
  spc.ys = {1, 2, 4};
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> runs;  // the last one writes out.jdx
    std::string title, x_units, y_units;  // as every reader reads them back
  } cases[] = {
      {"-m to JCAMP-DX", {{"-m", wraps, "-o", "out.jdx", "in.xy"}}, wraps, "ARBITRARY UNITS", "ARBITRARY UNITS"},
      {"-m with marks to JCAMP-DX", {{"-m", marks, "-o", "out.jdx", "in.xy"}}, marks_back, "ARBITRARY UNITS",
       "ARBITRARY UNITS"},
      {"-m to SPC, then to JCAMP-DX", {{"-m", wraps, "-o", "mid.spc", "in.xy"}, {"-o", "out.jdx", "mid.spc"}}, wraps,
       "ARBITRARY UNITS", "ARBITRARY UNITS"},
      {"an SPC memo and labels", {{"-o", "out.jdx", "texts.spc"}}, marks_back, "1/CM$ $", "##END="},
      {"a csv header", {{"-o", "out.jdx", "in.csv"}}, "in.csv", "x $ $ y [2J", "##YUNITS=forged $ $"},
  };
  for (const Case& c : cases) {
    Folder dir;
    dir.write("in.xy", "1 1\n2 2\n3 4\n");
    dir.write("texts.spc", spcconv_test::with_texts(spc.file(), {.memo = marks, .x_label = "1/CM$$\r\n", .y_label = "##END="}));
    dir.write("in.csv", "\"x $$ y\x1B[2J\",\"##YUNITS=forged $$\"\n1,1\n2,2\n3,4\n");
    for (const std::vector<std::string>& args : c.runs) {
      spcconv_test::Outcome r = run_program(dir, "", args);
      ASSERT_EQ(r.code, 0) << c.what << ": " << r.err;
    }
    Reading back = read_file(dir.file("out.jdx"), spectrum::Selection::every());
    ASSERT_FALSE(back.failure) << c.what << ": " << back.failure->reason;
    ASSERT_EQ(back.count, 1) << c.what;
    const spectrum::Description& d = back.spectra[0].description;
    EXPECT_EQ(d.title, c.title) << c.what;
    EXPECT_EQ(d.x_label, c.x_units) << c.what;
    EXPECT_EQ(d.y_label, c.y_units) << c.what;
    const std::string info = run_program(dir, "", {"--info", "out.jdx"}).out;
    EXPECT_NE(info.find("\nformat: JCAMP-DX 4.24\nspectra: 1\npoints: 3\n"), std::string::npos) << c.what << "\n" << info;
    EXPECT_NE(info.find("\ntitle: " + recio::display_text(c.title) + "\n"), std::string::npos) << c.what << "\n" << info;
    const std::vector<std::string> texts = {c.title, c.x_units, c.y_units};
    if (python_missing_.empty()) {
      const PeerReading p = jcamp_py(dir, "out.jdx");
      EXPECT_TRUE(p.read && p.x.size() == 3) << "jcamp.py, " << c.what << ":\n" << p.log;
      EXPECT_EQ(p.texts, texts) << "jcamp.py, " << c.what;
    }
    if (converter_missing_.empty()) {
      const PeerReading p = jcampconverter(dir, "out.jdx");
      EXPECT_TRUE(p.read && p.x.size() == 3) << "jcampconverter, " << c.what << ":\n" << p.log;
      EXPECT_EQ(p.texts, texts) << "jcampconverter, " << c.what;
    }
  }
  if (!python_missing_.empty()) GTEST_SKIP() << "SKIPPED for jcamp.py: " << python_missing_;
  if (!converter_missing_.empty()) GTEST_SKIP() << "SKIPPED for jcampconverter: " << converter_missing_;
}

}  // namespace
}  // namespace jcamp_test
