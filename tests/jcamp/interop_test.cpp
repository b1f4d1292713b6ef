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
#include <sstream>

#include "tests/jcamp/constructed.h"
#include "tests/support/npm_install.h"

namespace jcamp_test {
namespace {

bool runs(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()) == 0; }

struct PeerReading {
  bool read = false;
  std::vector<double> x, y;
  std::string log;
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
                            peers_dir() + "/jcamp-py' '" + dir.file(file) + "' '" + dir.file("py.txt") + "' > '" +
                            dir.file("py.log") + "' 2>&1";
    return points_of(dir.file("py.txt"), std::system(cmd.c_str()), dir.file("py.log"));
  }

  static PeerReading jcampconverter(const Folder& dir, const std::string& file) {
    const std::string cmd = "cd '" SPCCONV_JCAMP_INTEROP_DIR "' && timeout 120 node read_jcamp.mjs '" + dir.file(file) +
                            "' '" + dir.file("js.txt") + "' > '" + dir.file("js.log") + "' 2>&1";
    return points_of(dir.file("js.txt"), std::system(cmd.c_str()), dir.file("js.log"));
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
    if (converter_missing_.empty() && !pairs)
      expect_same_points(jcampconverter(dir, "out.jdx"), written, true, pairs, std::string("jcampconverter, ") + name);
  }
}

}  // namespace
}  // namespace jcamp_test
