// Real SPC files of other software, read whole with the command line's
// profile (where they are kept, never copied): every spectrum of the
// multi-spectrum files against independent readings, the 32768 points of an
// NMR spectrum, what each file says of itself, and each written in the new
// format and read back unchanged.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "recio/runtime.h"
#include "spc/spc_reader.h"
#include "spc/spc_writer.h"
#include "tests/support/conversion.h"

namespace spcconv_test {
namespace {

using spectrum::Spectrum;

struct Point {
  double x, y;
};

std::vector<Point> reference(const std::string& path) {
  std::istringstream in(slurp(path));
  std::vector<Point> p;
  for (double x, y; in >> x >> y;) p.push_back({x, y});
  return p;
}

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

class RealSpectra : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = realdata_dir();
    if (dir_.empty()) GTEST_SKIP() << realdata_missing();
  }
  std::int32_t read_all(const std::string& path, std::vector<Spectrum>& out) {
    return spc::read_spc(rt_, pool_, path, spectrum::Selection::every(), out);
  }
  // The ordinates bit for bit as binary32 (the readings are the exact values
  // in binary64); the abscissae of an even axis within the rounding of its
  // ends and of each point, stored ones bit for bit.
  void expect_reading(const Spectrum& s, const std::string& ref, const std::string& what) {
    const std::vector<Point> want = reference(ref);
    ASSERT_FALSE(want.empty()) << ref;
    ASSERT_EQ(s.NPTS, static_cast<std::int32_t>(want.size())) << what;
    const auto ulp = [](double v) { return std::ldexp(1.0, std::ilogb(std::fmax(std::fabs(v), 1e-30)) - 23); };
    const double ends = ulp(std::fmax(std::fabs(s.XFIRST), std::fabs(s.XLAST)));
    int bad = 0;
    for (std::int32_t I = 1; I <= s.NPTS; ++I) {
      const Point& p = want[static_cast<std::size_t>(I - 1)];
      const bool y_ok = bits(s.y(I)) == bits(static_cast<float>(p.y));
      const bool x_ok = s.axis == spectrum::Axis::Stored ? bits(s.x(I)) == bits(static_cast<float>(p.x))
                                                         : std::fabs(s.x(I) - p.x) <= ends + ulp(p.x);
      if ((!x_ok || !y_ok) && ++bad < 5)
        ADD_FAILURE() << what << " point " << I << ": " << s.x(I) << " " << s.y(I) << ", reading " << p.x << " " << p.y;
    }
    EXPECT_EQ(bad, 0) << what;
  }

  std::string dir_;
  recio::Runtime rt_{recio::Profile::modern()};
  spc::UnitPool pool_;
};

TEST_F(RealSpectra, EverySpectrumOfTheMultiSpectrumFiles) {
  for (auto [name, count] : {std::pair{"m_evenz.spc", 32}, std::pair{"m_ordz.spc", 10}}) {
    std::vector<Spectrum> all;
    ASSERT_EQ(read_all(dir_ + "/" + name, all), count) << name;
    ASSERT_EQ(all.size(), static_cast<std::size_t>(count));
    for (int K = 1; K <= count; ++K)
      expect_reading(all[K - 1], dir_ + "/spectra/" + name + "." + std::to_string(K) + ".tsv",
                     std::string(name) + " spectrum " + std::to_string(K));
  }
}

TEST_F(RealSpectra, TheWholeNmrSpectrum) {
  std::vector<Spectrum> out;
  ASSERT_EQ(read_all(dir_ + "/NMR_SPC.SPC", out), 1);
  expect_reading(out[0], dir_ + "/NMR_SPC.SPC.reference.tsv", "NMR_SPC.SPC");
}

struct Said {
  const char* name;
  std::int32_t count;
  int x, y, z, technique;
  const char* title;
  spectrum::Date date;
  const char* resolution;
  const char* instrument;
  const char* version;
  int flags;
};

// What each file says, as its header bytes hold it; the dates as read
// (years since 1900 in three of them, a day alone in m_evenz.spc).
const Said kSaid[] = {
    {"Ft-ir.spc", 1, 1, 128, 0, 0, "FT-IR Spectrum Example", {1995, 4, 18, 9, 20}, "4.", "", "4Bh", 0x00},
    {"resolutionPro.spc", 1, 1, 2, 0, 4, "", {}, "-\x9f%mBx5mN", "Agilent", "4Bh", 0x00},
    {"20170410EDL_L01_cell01_c1.spc", 1, 13, 4, 0, 0, "", {2017, 3, 27, 14, 22}, "", "", "4Bh", 0x80},
    {"m_evenz.spc", 32, 3, 2, 5, 0, "Multiple data arrays (multifile), even Z spacing, even X spacing", {},
     "1.0", "", "4Bh", 0x04},
    {"ms.spc", 1, 9, 0, 0, 0, "Single Mass Spectrum Example", {}, "", "", "4Bh", 0xE1},
    {"NMR_SPC.SPC", 1, 10, 0, 0, 0, "1D NMR Spectrum Example", {1996, 2, 20, 3, 59}, "", "", "4Bh", 0x00},
    {"m_ordz.spc", 10, 1, 2, 5, 0, "Multiple data arrays (multifile), even X spacing, ordered Z spacing",
     {1992, 5, 14, 20, 19}, "8. cm-1", "", "4Dh", 0x14},
    {"doerner.spc", 1, 13, 0, 0, 0, "", {2013, 5, 24, 10, 32}, "", "", "4Dh", 0x00},
};

TEST_F(RealSpectra, WhatEachFileSaysOfItself) {
  for (const Said& f : kSaid) {
    std::vector<Spectrum> all;
    ASSERT_EQ(read_all(dir_ + "/" + f.name, all), f.count) << f.name;
    const spectrum::Description& d = all.front().description;
    EXPECT_EQ(d.x_code, f.x) << f.name;
    EXPECT_EQ(d.y_code, f.y) << f.name;
    EXPECT_EQ(d.z_code, f.z) << f.name;
    EXPECT_EQ(d.technique, f.technique) << f.name;
    EXPECT_EQ(d.title, f.title) << f.name;
    EXPECT_EQ(d.date, f.date) << f.name;
    EXPECT_EQ(d.resolution, f.resolution) << f.name;
    EXPECT_EQ(d.instrument, f.instrument) << f.name;
    EXPECT_EQ(d.format, "SPC");
    EXPECT_EQ(d.version, f.version) << f.name;
    EXPECT_EQ(d.flags, f.flags) << f.name;
  }
  // The labels of a file that names its axes in words; the Z values of a series.
  std::vector<Spectrum> ms, evenz;
  read_all(dir_ + "/ms.spc", ms);
  EXPECT_EQ(ms[0].description.x_label, "");
  EXPECT_EQ(ms[0].description.y_label, "Abundance");
  read_all(dir_ + "/m_evenz.spc", evenz);
  EXPECT_EQ(evenz[1].description.z, 1.0f);
  EXPECT_EQ(evenz[2].description.z, 1.5f);
}

// Written in the new format and read back: every point bit for bit, the
// same axis kind, and what the description says.
TEST_F(RealSpectra, WrittenInTheNewFormatAndReadBack) {
  for (const Said& f : kSaid) {
    std::vector<Spectrum> source, back;
    read_all(dir_ + "/" + f.name, source);
    Folder folder;
    spc::write_spc(rt_, pool_, folder.file("NEW.SPC"), source, {});
    ASSERT_EQ(read_all(folder.file("NEW.SPC"), back), f.count) << f.name;
    ASSERT_EQ(back.size(), source.size());
    for (std::size_t K = 0; K < source.size(); ++K) {
      const Spectrum &a = source[K], &b = back[K];
      ASSERT_EQ(b.NPTS, a.NPTS) << f.name;
      EXPECT_EQ(b.axis, a.axis) << f.name;
      int bad = 0;
      for (std::int32_t I = 1; I <= a.NPTS; ++I)
        if ((bits(a.x(I)) != bits(b.x(I)) || bits(a.y(I)) != bits(b.y(I))) && ++bad < 5)
          ADD_FAILURE() << f.name << " spectrum " << K + 1 << " point " << I;
      EXPECT_EQ(bad, 0) << f.name;
      const spectrum::Description &da = a.description, &db = b.description;
      EXPECT_EQ(db.x_code, da.x_code) << f.name;
      EXPECT_EQ(db.y_code, da.y_code) << f.name;
      EXPECT_EQ(db.title, da.title) << f.name;
      EXPECT_EQ(db.date, da.date) << f.name;
      EXPECT_EQ(db.technique, da.technique) << f.name;
      EXPECT_EQ(db.instrument, da.instrument) << f.name;
      EXPECT_EQ(db.z, da.z) << f.name;
    }
  }
}

}  // namespace
}  // namespace spcconv_test
