// The SPC writers of the command line: the layouts the new format chooses for
// one spectrum and for several, the header fields that carry the description,
// every bit of the ordinates kept; and the old format's refusals.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "recio/runtime.h"
#include "spc/spc_reader.h"
#include "spc/spc_writer.h"
#include "tests/spc/spc_bytes.h"
#include "tests/support/program.h"

namespace spcconv_test {
namespace {

using spectrum::Spectrum;

Spectrum make(const std::vector<float>& xs, const std::vector<float>& ys, spectrum::Axis axis, float z = 0.0f) {
  Spectrum s(spectrum::kMaxPoints);
  s.NPTS = static_cast<std::int32_t>(ys.size());
  for (std::int32_t I = 1; I <= s.NPTS; ++I) {
    s.x(I) = xs[static_cast<std::size_t>(I - 1)];
    s.y(I) = ys[static_cast<std::size_t>(I - 1)];
  }
  s.XFIRST = xs.empty() ? 0.0f : xs.front();
  s.XLAST = xs.empty() ? 0.0f : xs.back();
  s.axis = axis;
  s.description.z = z;
  return s;
}

const auto kEven = spectrum::Axis::Even;
const auto kStored = spectrum::Axis::Stored;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Layout {
  const char* name;
  std::vector<Spectrum> spectra;
  int flags;
  std::uint32_t fnpts;
  std::size_t size;
};

void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }

std::vector<Layout> layouts() {
  return {
      {"one spectrum on an even axis", {make({4000, 2200, 400}, {1, -3, 2}, kEven)}, 0x00, 3, 512 + 32 + 12},
      {"stored abscissae that lie on an even axis", {make({1, 2, 3}, {1, kNaN, 2}, kStored)}, 0x00, 3, 512 + 32 + 12},
      {"stored uneven abscissae", {make({1, 2, 4}, {1, 2, 3}, kStored)}, 0x80, 3, 512 + 12 + 32 + 12},
      {"several spectra on one even axis",
       {make({10, 20}, {1, 2}, kEven, 1), make({10, 20}, {3, 4}, kEven, 2), make({10, 20}, {5, 6}, kEven, 3)},
       0x04, 2, 512 + 3 * (32 + 8)},
      {"several spectra on one stored uneven axis", {make({1, 2, 4}, {1, 2, 3}, kStored), make({1, 2, 4}, {4, 5, 6}, kStored)},
       0x84, 3, 512 + 12 + 2 * (32 + 12)},
      {"several spectra of different counts", {make({1, 2, 4}, {1, 2, 3}, kStored), make({5}, {7}, kEven)}, 0xC4, 0,
       512 + (32 + 24) + (32 + 8)},
      {"several spectra of one count on different axes", {make({1, 2}, {1, 2}, kEven), make({1, 3}, {1, 2}, kEven)}, 0xC4,
       0, 512 + 2 * (32 + 16)},
  };
}

class NewFormatWriter : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override { rt_.set_face(recio::Face::CommandLine); }
  recio::Runtime rt_;
  spc::UnitPool pool_;
};

TEST_P(NewFormatWriter, ChoosesTheLayoutAndKeepsEveryBit) {
  const Layout& c = GetParam();
  Folder dir;
  spc::write_spc(rt_, pool_, dir.file("OUT.SPC"), c.spectra, {}, spectrum::kCommandLineLimits);
  const std::string f = dir.read("OUT.SPC");
  ASSERT_EQ(f.size(), c.size);
  EXPECT_EQ(f.substr(0, 4), bytes({c.flags, 0x4B, 0, 0x80}));
  EXPECT_EQ(f.substr(4, 4), number(c.fnpts, 4));
  EXPECT_EQ(f.substr(24, 4), number(c.spectra.size(), 4));
  EXPECT_EQ(f.substr(248, 4), number(0, 4));  // no log block
  std::vector<Spectrum> back;
  ASSERT_EQ(spc::read_spc(rt_, pool_, dir.file("OUT.SPC"), spectrum::Selection::every(), spectrum::kCommandLineLimits, back),
            static_cast<std::int32_t>(c.spectra.size()));
  for (std::size_t K = 0; K < back.size(); ++K) {
    const Spectrum &a = c.spectra[K], &b = back[K];
    ASSERT_EQ(b.NPTS, a.NPTS);
    for (std::int32_t I = 1; I <= a.NPTS; ++I) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(b.x(I)), std::bit_cast<std::uint32_t>(a.x(I))) << K << " " << I;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(b.y(I)), std::bit_cast<std::uint32_t>(a.y(I))) << K << " " << I;
    }
    EXPECT_EQ(b.description.z, a.description.z);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, NewFormatWriter, ::testing::ValuesIn(layouts()), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
});

TEST(NewFormatWriterHeader, CarriesTheDescription) {
  recio::Runtime rt;
  spc::UnitPool pool;
  Folder dir;
  Spectrum s = make({4000, 400}, {1, 2}, kEven, 2.5f);
  spectrum::Description& d = s.description;
  d.x_code = 13;
  d.y_code = 128;
  d.z_code = 4;
  d.technique = 11;
  d.title = "source memo";
  d.date = {2024, 12, 31, 23, 59};
  d.resolution = "4.0 cm-1 and more";
  d.instrument = "Raman";
  spc::write_spc(rt, pool, dir.file("A.SPC"), std::vector{s}, {}, spectrum::kCommandLineLimits);
  std::string f = dir.read("A.SPC");
  EXPECT_EQ(f.substr(2, 1), bytes({11}));
  EXPECT_EQ(f.substr(8, 16), f64(4000) + f64(400));
  EXPECT_EQ(f.substr(28, 3), bytes({13, 128, 4}));
  EXPECT_EQ(f.substr(32, 4), number(2024u << 20 | 12u << 16 | 31u << 11 | 23u << 6 | 59u, 4));
  EXPECT_EQ(f.substr(36, 9), "4.0 cm-1 ");  // a text that fills its field, as files write them
  EXPECT_EQ(f.substr(45, 9), std::string("Raman\0\0\0\0", 9));
  EXPECT_EQ(f.substr(88, 12), std::string("source memo\0", 12));
  EXPECT_EQ(f.substr(512, 8), bytes({0, 0x80, 0, 0}) + f32(2.5f));  // subexp, subindx, subtime
  // The memo of the options replaces the source's, cut to its 130
  // characters; units nobody stated are x cm-1, y arbitrary.
  s.description = {};
  spc::write_spc(rt, pool, dir.file("B.SPC"), std::vector{s}, {.memo = std::string(140, 'm')}, spectrum::kCommandLineLimits);
  f = dir.read("B.SPC");
  EXPECT_EQ(f.substr(28, 3), bytes({1, 0, 0}));
  EXPECT_EQ(f.substr(88, 130), std::string(130, 'm'));
}

// The old format holds one spectrum on an even axis with finite ordinates
// that are not all zero; anything else is refused, naming the formats that
// keep it, and no file is made.
TEST(OldFormatWriter, RefusesWhatItCannotHold) {
  struct Case {
    std::vector<Spectrum> spectra;
    std::string reason;
  } cases[] = {
      {{make({1, 2, 4}, {1, 2, 3}, kStored)},
       "an uneven axis: the old SPC format holds only an evenly spaced one: the new SPC format, XY and csv keep every "
       "abscissa"},
      {{make({1, 2}, {1, 2}, kEven), make({1, 2}, {1, 2}, kEven)},
       "2 spectra: the old SPC format holds one (the new SPC format holds them all)"},
      {{make({1, 2}, {1, kNaN}, kEven)},
       "a NaN or an infinity among the ordinates: the old SPC format holds only scaled integers: the new SPC format, XY "
       "and csv keep them"},
      {{make({1, 2}, {0, -0.0f}, kEven)},
       "every ordinate is 0: the old SPC format cannot scale them: the new SPC format, XY and csv keep them"},
      {{}, "no spectrum to write"},
  };
  for (const Case& c : cases) {
    recio::Runtime rt;
    rt.set_face(recio::Face::CommandLine);
    spc::UnitPool pool;
    Folder dir;
    try {
      spc::write_spc(rt, pool, dir.file("OLD.SPC"), c.spectra, {.format = spc::WriteOptions::Format::Old, .memo = {}},
                     spectrum::kCommandLineLimits);
      ADD_FAILURE() << c.reason << ": not refused";
    } catch (const recio::Failure& f) {
      EXPECT_EQ(f.reason, c.reason);
      EXPECT_EQ(f.name, dir.file("OLD.SPC"));
    }
    EXPECT_FALSE(dir.exists("OLD.SPC"));
    EXPECT_EQ(pool.NFREE, 20);
  }
}

TEST(OldFormatWriter, WritesTheClassicFileWithTheDescription) {
  recio::Runtime rt;
  spc::UnitPool pool;
  Folder dir;
  Spectrum s = make({4000, 2200, 400}, {1, -3, 2}, kStored);
  s.description.x_code = 13;
  s.description.y_code = 4;
  s.description.date = {92, 5, 14, 20, 19};
  s.description.resolution = "8. cm-1";
  s.description.title = "from the source";
  spc::write_spc(rt, pool, dir.file("OLD.SPC"), std::vector{s}, {.format = spc::WriteOptions::Format::Old, .memo = {}},
                 spectrum::kCommandLineLimits);
  const std::string f = dir.read("OLD.SPC");
  ASSERT_EQ(f.size(), 268u);
  EXPECT_EQ(f.substr(0, 16), bytes({0x00, 0x4D, 0x03, 0x00}) + f32(3) + f32(4000) + f32(400));
  EXPECT_EQ(f.substr(16, 16), bytes({13, 4, 92, 0, 5, 14, 20, 19}) + std::string("8. cm-1 "));
  EXPECT_EQ(f.substr(64, 130), "from the source" + std::string(115, ' '));
  EXPECT_EQ(f.substr(256, 4), word(1 << 29));
}

TEST(OldFormatWriter, RoundsEachOrdinateToTheNearestInteger) {
  // The largest, 3, scales to 3 x 2^29 (exponent 3); the others to 1.75,
  // -1.75, 0.5, -0.5 and 1.25, which the dialogue's writer cuts to 1, -1, 0, 0, 1.
  const float u = 0x1p-29f;
  const std::vector<float> ys = {3, 1.75f * u, -1.75f * u, 0.5f * u, -0.5f * u, 1.25f * u};
  const std::int32_t want[] = {3 << 29, 2, -2, 1, -1, 1};
  recio::Runtime rt;
  spc::UnitPool pool;
  Folder dir;
  spc::write_spc(rt, pool, dir.file("OLD.SPC"), std::vector{make({1, 2, 3, 4, 5, 6}, ys, kEven)},
                 {.format = spc::WriteOptions::Format::Old, .memo = {}}, spectrum::kCommandLineLimits);
  const std::string f = dir.read("OLD.SPC");
  ASSERT_EQ(f.size(), 256u + 4 * ys.size());
  EXPECT_EQ(f.substr(0, 4), bytes({0x00, 0x4D, 0x03, 0x00}));  // exponent 3
  for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_EQ(f.substr(256 + 4 * i, 4), word(want[i])) << i;
}

}  // namespace
}  // namespace spcconv_test
