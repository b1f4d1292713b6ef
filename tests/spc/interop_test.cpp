// SPC files written by spcconv, read by an independent parser (the npm package
// spc-parser, version pinned in interop/package-lock.json).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/conversion.h"

namespace spcconv_test {
namespace {

bool have(const char* tool) { return std::system((std::string(tool) + " --version > /dev/null 2>&1").c_str()) == 0; }

// npm with its cache, its logs and its idea of a home in the build tree, so
// that it needs nothing of the user who runs the tests (who may have no home).
std::string npm(const std::string& dir, const std::string& args) {
  return "cd '" + dir + "' && HOME='" + dir + "/npm-home' npm_config_cache='" + dir +
         "/npm-cache' npm_config_update_notifier=false timeout 300 npm " + args;
}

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
    if (std::filesystem::exists(dir_ + "/node_modules/spc-parser/package.json")) return;
    const std::string quick = " --fetch-retries=1 --fetch-timeout=20000";
    if (std::system(npm(dir_, "ci --no-audit --no-fund" + quick + " > npm-ci.log 2>&1").c_str()) == 0) return;
    // Only a registry out of reach is a reason to skip; any other failure of
    // the install is a failure of the test.
    if (std::system(npm(dir_, "ping" + quick + " > npm-ping.log 2>&1").c_str()) != 0)
      GTEST_SKIP() << "SKIPPED: the npm registry cannot be reached, so the independent SPC parser could not be "
                      "installed:\n"
                   << slurp(dir_ + "/npm-ping.log");
    FAIL() << "npm ci failed although the registry answers:\n" << slurp(dir_ + "/npm-ci.log");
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

    std::int16_t iexp;
    std::memcpy(&iexp, header.data() + 2, 2);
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

}  // namespace
}  // namespace spcconv_test
