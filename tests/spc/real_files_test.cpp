// Real SPC files written by instrument software, read where they are kept
// (never copied into the project), against another parser's reading of each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "tests/spc/spc_bytes.h"
#include "tests/support/conversion.h"
#include "tests/support/transcript.h"

namespace spcconv_test {
namespace {

struct RealFile {
  const char* name;
  const char* reference;  // the other parser's reading, or nullptr
  const char* npts;       // the count as the summary shows it
  bool stored_axis;       // the file stores its abscissae
};

void PrintTo(const RealFile& f, std::ostream* os) { *os << f.name; }

const RealFile kFiles[] = {
    {"Ft-ir.spc", "Ft-ir.spc.reference.tsv", "  1776", false},
    {"resolutionPro.spc", "resolutionPro.spc.reference.tsv", "  1557", false},
    {"20170410EDL_L01_cell01_c1.spc", "20170410EDL_L01_cell01_c1.spc.reference.tsv", "  1732", true},
    {"m_evenz.spc", "m_evenz.spc.reference.tsv", "   171", false},
    {"ms.spc", "ms.spc.reference.tsv", "   128", true},
    {"doerner.spc", "doerner.reference.tsv", "  1602", false},
    {"m_ordz.spc", nullptr, "   857", false},
};

std::string test_name(const ::testing::TestParamInfo<RealFile>& info) {
  std::string n;
  for (const char* p = info.param.name; *p && *p != '.'; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
  return n;
}

struct Point {
  double x, y;
};

std::vector<Point> points_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<Point> p;
  for (double x, y; in >> x >> y;) p.push_back({x, y});
  return p;
}

class RealFiles : public ::testing::TestWithParam<RealFile> {
 protected:
  void SetUp() override {
    dir_ = realdata_dir();
    if (dir_.empty()) GTEST_SKIP() << realdata_missing();
    folder_.write("IN.SPC", slurp(dir_ + "/" + GetParam().name));
  }
  std::string dir_;
  Folder folder_;
};

// Within what binary32 keeps and what the XY layout shows: three decimals of
// the abscissa (an even axis is rebuilt in binary32 from its rounded first
// abscissa and spacing), seven digits of the ordinate.
TEST_P(RealFiles, ConvertsToXyAsTheOtherParserReadsIt) {
  const RealFile& f = GetParam();
  Outcome r = convert(folder_, {"IN.SPC", 5, "OUT.XY", 2});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Number of Data Points = " + std::string(f.npts)), std::string::npos) << r.out;
  if (!f.reference) return;
  std::vector<Point> want = points_of(slurp(dir_ + "/" + f.reference));
  std::vector<Point> got = points_of(folder_.read("OUT.XY"));
  ASSERT_EQ(got.size(), want.size());
  const double eps = std::ldexp(1.0, -24);
  const double step = std::fabs(want.back().x - want.front().x) / static_cast<double>(want.size() - 1);
  int bad = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    double tx = 0.0005 + eps * (std::fabs(want[i].x) + std::fabs(want[0].x) + static_cast<double>(i) * step) + 1e-9;
    double ty = (5e-7 + eps) * std::fabs(want[i].y) + 1e-30;
    if ((std::fabs(got[i].x - want[i].x) > tx || std::fabs(got[i].y - want[i].y) > ty) && ++bad < 5)
      ADD_FAILURE() << f.name << " point " << i + 1 << ": " << got[i].x << " " << got[i].y << ", reference "
                    << want[i].x << " " << want[i].y;
  }
  EXPECT_EQ(bad, 0);
}

// Written as SPC (the old format, with an even axis) and read back, the file
// gives the XY file of the direct conversion; a stored axis keeps its ends
// and becomes evenly spaced between them.
TEST_P(RealFiles, RoundTripThroughSpcGivesTheSameXy) {
  Outcome r = run_program(folder_, "k\n" + answers({"IN.SPC", 5, "DIRECT.XY", 2}, true) +
                                       answers({"IN.SPC", 5, "RT.SPC", 5, "round trip"}, true) +
                                       answers({"RT.SPC", 5, "RT.XY", 2}));
  ASSERT_EQ(r.code, 0) << r.err;
  std::string direct = folder_.read("DIRECT.XY"), back = folder_.read("RT.XY");
  if (!GetParam().stored_axis) {
    EXPECT_EQ(back, direct);
    return;
  }
  std::vector<Point> d = points_of(direct), b = points_of(back);
  ASSERT_EQ(b.size(), d.size());
  EXPECT_EQ(b.front().x, d.front().x);
  EXPECT_EQ(b.back().x, d.back().x);
  for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(b[i].y, d[i].y) << i;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealFiles, ::testing::ValuesIn(kFiles), test_name);

TEST(RealFileOverCapacity, IsRefusedWithTheCapacityMessage) {
  std::string dir = realdata_dir();
  if (dir.empty()) GTEST_SKIP() << realdata_missing();
  Folder folder;
  folder.write("NMR.SPC", slurp(dir + "/NMR_SPC.SPC"));
  Outcome r = convert(folder, {"NMR.SPC", 5, "OUT.XY", 2});
  EXPECT_EQ(r.out, one_conversion(summary(" 32768", "    237.51", "    -11.59") +
                                  "\r\n  Number of Points exceeds array size 16384\r\n  No output created"));
  EXPECT_FALSE(folder.exists("OUT.XY"));
}

// The big-endian version: the same file with every number of its header,
// subheader and data turned around reads as the same spectrum.
TEST(RealFileBigEndian, ByteSwappedFileReadsTheSame) {
  std::string dir = realdata_dir();
  if (dir.empty()) GTEST_SKIP() << realdata_missing();
  std::string f = slurp(dir + "/Ft-ir.spc");
  std::string swapped = f;
  swapped[1] = 0x4C;
  auto reverse = [&](std::size_t at, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) swapped[at + i] = f[at + size - 1 - i];
  };
  for (std::size_t at : {4, 24, 32, 248, 252, 260, 312, 316, 320}) reverse(at, 4);
  for (std::size_t at = 56; at < 88; at += 4) reverse(at, 4);
  reverse(8, 8);
  reverse(16, 8);
  reverse(54, 2);
  reverse(258, 2);
  reverse(512 + 2, 2);
  for (std::size_t at = 512 + 4; at < 512 + 28; at += 4) reverse(at, 4);
  std::uint32_t n = static_cast<unsigned char>(f[4]) | static_cast<unsigned char>(f[5]) << 8;
  for (std::size_t at = 544; at < 544 + 4 * n; at += 4) reverse(at, 4);

  Folder folder;
  folder.write("LE.SPC", f);
  folder.write("BE.SPC", swapped);
  Outcome r = run_program(folder, "k\n" + answers({"LE.SPC", 5, "LE.XY", 2}, true) + answers({"BE.SPC", 5, "BE.XY", 2}));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(folder.read("BE.XY").size(), 1776u * 28);
  EXPECT_EQ(folder.read("BE.XY"), folder.read("LE.XY"));
}

}  // namespace
}  // namespace spcconv_test
