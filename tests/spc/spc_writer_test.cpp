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
#include "tests/spc/pool_numbers.h"
#include "tests/spc/spc_bytes.h"
#include "tests/support/program.h"

namespace spcconv_test {
namespace {

using spectrum::Spectrum;

Spectrum make(const std::vector<float>& xs, const std::vector<float>& ys, spectrum::Axis axis, float z = 0.0f) {
  Spectrum s(spectrum::kMaxPoints);
  s.NPTS = static_cast<std::int32_t>(ys.size());
  for (std::int32_t I = 1; I <= s.NPTS; ++I) {
    s.X(I) = xs[static_cast<std::size_t>(I - 1)];
    s.Y(I) = ys[static_cast<std::size_t>(I - 1)];
  }
  s.XFIRST = xs.empty() ? 0.0f : xs.front();
  s.XLAST = xs.empty() ? 0.0f : xs.back();
  s.axis = axis;
  s.description.z = z;
  return s;
}

const auto kEven = spectrum::Axis::Even;
const auto kStored = spectrum::Axis::Stored;
// A NaN never equals itself, so a test that carries it through a file has to compare bit patterns.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// One case: the spectra to write, and the flags, shared point count and total file length that the
// writer should choose for them.
struct Layout {
  const char* name;
  std::vector<Spectrum> spectra;
  int flags;
  // Header bytes 4 to 7. It is 0 where the flags are 0xC4, since each spectrum then carries its
  // own count and abscissae.
  std::uint32_t fnpts;
  std::size_t size;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of a dump
// of the struct's bytes.
void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }

// The sizes are written as sums of their blocks: 512 for the header, 32 for a subheader and 4 for
// each stored number. Three points and then one, each with its own abscissae, give 512 + (32 + 24)
// + (32 + 8) = 608. In the flags, 0x80 means stored abscissae, 0x04 several spectra and 0x40
// abscissae kept with each spectrum.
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
  recio::Runtime rt_{recio::Profile::modern()};
  spc::UnitPool pool_;
};

TEST_P(NewFormatWriter, ChoosesTheLayoutAndKeepsEveryBit) {
  const Layout& c = GetParam();
  Folder dir;
  spc::write_spc(rt_, pool_, dir.file("OUT.SPC"), c.spectra, {});
  const std::string f = dir.read("OUT.SPC");
  ASSERT_EQ(f.size(), c.size);
  EXPECT_EQ(f.substr(0, 4), bytes({c.flags, 0x4B, 0, 0x80}));
  EXPECT_EQ(f.substr(4, 4), number(c.fnpts, 4));
  EXPECT_EQ(f.substr(24, 4), number(c.spectra.size(), 4));
  EXPECT_EQ(f.substr(248, 4), number(0, 4));  // no log block
  std::vector<Spectrum> back;
  ASSERT_EQ(spc::read_spc(rt_, pool_, dir.file("OUT.SPC"), spectrum::Selection::every(), back),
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

// Test names may not contain spaces, so only letters and digits are kept. The names in layouts()
// must still differ from each other after that.
INSTANTIATE_TEST_SUITE_P(Layouts, NewFormatWriter, ::testing::ValuesIn(layouts()), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
});

TEST(NewFormatWriterHeader, CarriesTheDescription) {
  recio::Runtime rt{recio::Profile::modern()};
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
  spc::write_spc(rt, pool, dir.file("A.SPC"), std::vector{s}, {});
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
  // characters; units nobody stated are the arbitrary code 0, no date is 0.
  s.description = {};
  spc::write_spc(rt, pool, dir.file("B.SPC"), std::vector{s}, {.memo = std::string(140, 'm')});
  f = dir.read("B.SPC");
  EXPECT_EQ(f.substr(28, 3), bytes({0, 0, 0}));
  EXPECT_EQ(f.substr(32, 4), number(0, 4));
  EXPECT_EQ(f.substr(88, 130), std::string(130, 'm'));
}

// The X and Y labels share 30 bytes: whole where both fit, so that a unit's
// words read back as the unit, else each cut to half or to what the other leaves.
TEST(NewFormatWriterHeader, KeepsWholeLabelsWhereTheyFit) {
  struct Case {
    std::string x, y, bytes;
  };
  const std::string twenty(20, 'x');
  const Case cases[] = {
      {"m/z", "relative abundance", std::string("m/z\0relative abundance\0", 24)},
      {twenty, "%", twenty + std::string("\0%\0", 3)},
      {twenty, twenty, std::string(14, 'x') + '\0' + std::string(14, 'x') + '\0'},
      {"", std::string(30, 'y'), std::string("\0", 1) + std::string(28, 'y') + '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x + " " + c.y);
    recio::Runtime rt{recio::Profile::modern()};
    spc::UnitPool pool;
    Folder dir;
    Spectrum s = make({1, 2}, {1, 2}, kEven);
    s.description.x_label = c.x;
    s.description.y_label = c.y;
    spc::write_spc(rt, pool, dir.file("A.SPC"), std::vector{s}, {});
    const std::string f = dir.read("A.SPC");
    EXPECT_EQ(f[0] & 0x20, 0x20);
    EXPECT_EQ(f.substr(218, c.bytes.size()), c.bytes);
    EXPECT_EQ(f.substr(218 + c.bytes.size(), 30 - c.bytes.size()), std::string(30 - c.bytes.size(), '\0'));
  }
}

// Reads a file as the command line does.
std::vector<Spectrum> read_back(const std::string& path) {
  recio::Runtime rt{recio::Profile::modern()};
  spc::UnitPool pool;
  std::vector<Spectrum> out;
  (void)spc::read_spc(rt, pool, path, spectrum::Selection::every(), out);
  return out;
}

// A text too long for its field is cut before the first character that does
// not fit, a note names the field and what was cut, and the log text keeps
// the whole text, which the reader takes back into its field. The three axis
// labels share their 30 bytes, the room shared evenly where they do not all
// fit, a short one leaving the rest to the longer.
TEST(NewFormatWriterHeader, TextsTooLongForTheirFieldsAreNotedAndKeptInTheLog) {
  struct Texts {
    std::string title{}, resolution{}, instrument{}, x_label{}, y_label{}, z_label{};
  };
  struct Case {
    const char* what;
    Texts d;
    std::string field_bytes;  // at `at`
    std::size_t at;
    std::vector<std::string> notes;
  } cases[] = {
      {"an instrument", {.instrument = "IFS66V (Bruker)"}, std::string("IFS66V (B"), 45,
       {"the SPC instrument field holds 9 bytes: \"ruker)\" of the instrument \"IFS66V (Bruker)\" is cut; the log "
        "text keeps it whole"}},
      {"a resolution cut before a character of three bytes", {.resolution = "4.00 cm\xE2\x81\xBB\xC2\xB9"},
       std::string("4.00 cm\0\0", 9), 36,
       {"the SPC resolution field holds 9 bytes: \"\xE2\x81\xBB\xC2\xB9\" of the resolution \"4.00 cm\xE2\x81\xBB\xC2\xB9\" "
        "is cut; the log text keeps it whole"}},
      {"a memo of 131 bytes", {.title = std::string(130, 'm') + "!"}, std::string(130, 'm'), 88,
       {"the SPC memo holds 130 bytes: \"!\" of the memo \"" + std::string(130, 'm') +
        "!\" is cut; the log text keeps it whole"}},
      {"two labels that do not fit", {.x_label = "Wavenumber (cm-1)", .y_label = "(micromol/mol)-1m-1 (base 10)"},
       std::string("Wavenumber (cm\0(micromol/mol)\0", 30), 218,
       {"the SPC axis labels share 30 bytes: \"-1)\" of the X label \"Wavenumber (cm-1)\" is cut; the log text keeps "
        "it whole",
        "the SPC axis labels share 30 bytes: \"-1m-1 (base 10)\" of the Y label \"(micromol/mol)-1m-1 (base 10)\" is "
        "cut; the log text keeps it whole"}},
      {"three labels, the short one whole", {.x_label = "Wavenumber (cm-1)", .y_label = "ARBITRARY UNITS", .z_label = "min"},
       std::string("Wavenumber (\0ARBITRARY UN\0min\0", 30), 218,
       {"the SPC axis labels share 30 bytes: \"cm-1)\" of the X label \"Wavenumber (cm-1)\" is cut; the log text keeps "
        "it whole",
        "the SPC axis labels share 30 bytes: \"ITS\" of the Y label \"ARBITRARY UNITS\" is cut; the log text keeps it "
        "whole"}},
      {"three labels that fit", {.x_label = "Wavenumber (cm-1)", .y_label = "counts", .z_label = "s"},
       std::string("Wavenumber (cm-1)\0counts\0s\0", 27), 218, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recio::Runtime rt{recio::Profile::modern()};
    spc::UnitPool pool;
    Folder dir;
    Spectrum s = make({1, 2}, {1, 2}, kEven);
    s.description.title = c.d.title;
    s.description.resolution = c.d.resolution;
    s.description.instrument = c.d.instrument;
    s.description.x_label = c.d.x_label;
    s.description.y_label = c.d.y_label;
    s.description.z_label = c.d.z_label;
    const std::vector<std::string> notes =
        spc::write_spc(rt, pool, dir.file("A.SPC"), std::vector{s}, {});
    EXPECT_EQ(notes, c.notes);
    const std::string f = dir.read("A.SPC");
    EXPECT_EQ(f.substr(c.at, c.field_bytes.size()), c.field_bytes);
    const std::uint32_t flogoff = static_cast<std::uint8_t>(f[248]) | static_cast<std::uint8_t>(f[249]) << 8;
    EXPECT_EQ(flogoff != 0, !c.notes.empty()) << "a log block only for what was cut";
    const std::vector<Spectrum> back = read_back(dir.file("A.SPC"));
    ASSERT_EQ(back.size(), 1u);
    const spectrum::Description& d = back[0].description;
    EXPECT_EQ(d.instrument, c.d.instrument);
    EXPECT_EQ(d.resolution, c.d.resolution);
    EXPECT_EQ(d.title, c.d.title);
    EXPECT_EQ(d.x_label, c.d.x_label);
    EXPECT_EQ(d.y_label, c.d.y_label);
    EXPECT_EQ(d.z_label, c.d.z_label);
    EXPECT_TRUE(d.records.empty()) << "the whole texts went back into their fields";
  }
}

// The log block after the data: the records as KEY = VALUE lines ended CR
// LF, then a zero; the source's binary part before the text; sizes that
// spc-parser's reading of the header follows. A text of the source that
// names a header text but does not go on from it stays a record.
TEST(NewFormatWriterHeader, WritesTheRecordsAndTheBinaryPartAsTheLogBlock) {
  recio::Runtime rt{recio::Profile::modern()};
  spc::UnitPool pool;
  Folder dir;
  Spectrum s = make({1, 2, 3}, {1, 2, 3}, kEven);
  s.description.title = "short";
  s.description.records = {{"$MODEL", "PE Spectrum 2000"}, {"CAS NAME", "benzene"}, {"TITLE", "another title"},
                           {std::string(spectrum::kLogLine), "Multifile:  All subfiles processed"}};
  s.description.log_binary = std::string("\x01\0\x02", 3);
  EXPECT_TRUE(spc::write_spc(rt, pool, dir.file("A.SPC"), std::vector{s}, {}).empty());
  const std::string f = dir.read("A.SPC");
  const std::size_t at = 512 + 32 + 12;
  EXPECT_EQ(f.substr(248, 4), number(at, 4));
  const std::string text = "MODEL = PE Spectrum 2000\r\nCAS NAME = benzene\r\nTITLE = another title\r\n"
                           "Multifile:  All subfiles processed\r\n" + std::string(1, '\0');
  EXPECT_EQ(f.substr(at, 16), number(64 + 3 + text.size(), 4) + number(4096, 4) + number(67, 4) + number(3, 4));
  EXPECT_EQ(f.substr(at + 64), std::string("\x01\0\x02", 3) + text);
  const std::vector<Spectrum> back = read_back(dir.file("A.SPC"));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].description.records, s.description.records);
  EXPECT_EQ(back[0].description.log_binary, s.description.log_binary);
  EXPECT_EQ(back[0].description.title, "short");
}

// A map's W planes (their count, step and unit, each subfile's W value) and
// the Z values (subtime, subnext, their unit and step) go through SPC to SPC;
// spectra that no longer fill the planes evenly get none, and a note.
TEST(NewFormatWriterHeader, KeepsTheWPlanesAndTheZValues) {
  std::vector<Spectrum> spectra;
  for (int k = 0; k < 4; ++k) {
    Spectrum s = make({1, 2}, {1, static_cast<float>(k)}, kEven, 10.0f + static_cast<float>(k));
    spectrum::Description& d = s.description;
    d.z_end = 10.5f + static_cast<float>(k);
    d.z_code = 5;
    d.z_step = 1.0f;
    d.w_planes = 2;
    d.w_step = 0.25f;
    d.w_code = 21;
    d.w = 300.0f + 0.25f * static_cast<float>(k / 2);
    spectra.push_back(s);
  }
  recio::Runtime rt{recio::Profile::modern()};
  spc::UnitPool pool;
  Folder dir;
  EXPECT_TRUE(spc::write_spc(rt, pool, dir.file("MAP.SPC"), spectra, {}).empty());
  const std::string f = dir.read("MAP.SPC");
  EXPECT_EQ(f.substr(312, 13), f32(1.0f) + number(2, 4) + f32(0.25f) + bytes({21}));
  const std::vector<Spectrum> back = read_back(dir.file("MAP.SPC"));
  ASSERT_EQ(back.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    const spectrum::Description &a = spectra[k].description, &b = back[k].description;
    EXPECT_EQ(b.z, a.z);
    EXPECT_EQ(b.z_end, a.z_end);
    EXPECT_EQ(b.z_code, a.z_code);
    EXPECT_EQ(b.z_step, a.z_step);
    EXPECT_EQ(b.w_planes, 2u);
    EXPECT_EQ(b.w_step, a.w_step);
    EXPECT_EQ(b.w_code, a.w_code);
    EXPECT_EQ(b.w, a.w);
  }
  const std::vector<std::string> notes =
      spc::write_spc(rt, pool, dir.file("ONE.SPC"), std::span(spectra).first(1), {});
  EXPECT_EQ(notes, std::vector<std::string>{"the 2 W planes of the source do not share the 1 spectrum written: no W "
                                            "planes are written"});
  EXPECT_EQ(dir.read("ONE.SPC").substr(316, 4), number(0, 4));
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
    recio::Runtime rt{recio::Profile::modern()};
    spc::UnitPool pool;
    Folder dir;
    try {
      spc::write_spc(rt, pool, dir.file("OLD.SPC"), c.spectra, {.format = spc::WriteOptions::Format::Old, .memo = {}});
      ADD_FAILURE() << c.reason << ": not refused";
    } catch (const recio::Failure& f) {
      EXPECT_EQ(f.reason, c.reason);
      EXPECT_EQ(f.name, dir.file("OLD.SPC"));
    }
    EXPECT_FALSE(dir.exists("OLD.SPC"));
    EXPECT_EQ(spc::testing::take_every_number(pool), spc::testing::kEveryNumber);
  }
}

TEST(OldFormatWriter, WritesTheClassicFileWithTheDescription) {
  recio::Runtime rt{recio::Profile::modern()};
  spc::UnitPool pool;
  Folder dir;
  Spectrum s = make({4000, 2200, 400}, {1, -3, 2}, kStored);
  s.description.x_code = 13;
  s.description.y_code = 4;
  s.description.date = {1992, 5, 14, 20, 19};
  s.description.resolution = "8. cm-1";
  s.description.title = "from the source";
  spc::write_spc(rt, pool, dir.file("OLD.SPC"), std::vector{s}, {.format = spc::WriteOptions::Format::Old, .memo = {}});
  const std::string f = dir.read("OLD.SPC");
  ASSERT_EQ(f.size(), 268u);
  EXPECT_EQ(f.substr(0, 16), bytes({0x00, 0x4D, 0x03, 0x00}) + f32(3) + f32(4000) + f32(400));
  EXPECT_EQ(f.substr(16, 16), bytes({13, 4, 0xC8, 0x07, 5, 14, 20, 19}) + std::string("8. cm-1 "));
  EXPECT_EQ(f.substr(64, 130), "from the source" + std::string(115, ' '));
  EXPECT_EQ(f.substr(256, 4), word(1 << 29));
}

TEST(OldFormatWriter, RoundsEachOrdinateToTheNearestInteger) {
  // The largest, 3, scales to 3 x 2^29 (exponent 3); the others to 1.75,
  // -1.75, 0.5, -0.5 and 1.25, which the dialogue's writer cuts to 1, -1, 0, 0, 1.
  const float u = 0x1p-29f;
  const std::vector<float> ys = {3, 1.75f * u, -1.75f * u, 0.5f * u, -0.5f * u, 1.25f * u};
  const std::int32_t want[] = {3 << 29, 2, -2, 1, -1, 1};
  recio::Runtime rt{recio::Profile::modern()};
  spc::UnitPool pool;
  Folder dir;
  spc::write_spc(rt, pool, dir.file("OLD.SPC"), std::vector{make({1, 2, 3, 4, 5, 6}, ys, kEven)},
                 {.format = spc::WriteOptions::Format::Old, .memo = {}});
  const std::string f = dir.read("OLD.SPC");
  ASSERT_EQ(f.size(), 256u + 4 * ys.size());
  EXPECT_EQ(f.substr(0, 4), bytes({0x00, 0x4D, 0x03, 0x00}));  // exponent 3
  for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_EQ(f.substr(256 + 4 * i, 4), word(want[i])) << i;
}

}  // namespace
}  // namespace spcconv_test
