// The library's public calls against the command line: every real file read
// through the library writes the csv and tells the --info lines that the
// command line does, byte for byte; spectra written and read back keep
// every bit and the description; bytes in and out are files in and out;
// failures carry the file, line, text and report the command line's
// messages show; and a call prints nothing and leaves the floating-point
// environment as it was.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "recio/display_text.h"
#include "spcconv/spcconv.h"
#include "tests/support/conversion.h"
#include "tests/support/program.h"

namespace spcconv_test {
namespace {

namespace fs = std::filesystem;

// The real files of other software the library reads: SPC and JCAMP-DX.
std::vector<std::string> real_files() {
  std::vector<std::string> files;
  const std::string dir = realdata_dir();
  if (dir.empty()) return files;
  for (const fs::path& folder : {fs::path(dir), fs::path(dir) / "jcamp"})
    for (const auto& e : fs::directory_iterator(folder))
      if (spcconv::format_of_path(e.path().string()) && e.path().extension() != ".tsv") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The fields in which two descriptions differ, for a failing expectation.
std::string differences(const spcconv::Description& a, const spcconv::Description& b) {
  std::string d;
  auto field = [&](const char* name, bool same) {
    if (!same) d += std::string(d.empty() ? "" : ", ") + name;
  };
  field("units", a.x_code == b.x_code && a.y_code == b.y_code && a.x_label == b.x_label && a.y_label == b.y_label);
  field("technique", a.technique == b.technique);
  field("title", a.title == b.title);
  field("date", a.date == b.date);
  field("date text", a.date_text == b.date_text);
  field("resolution", a.resolution == b.resolution);
  field("instrument", a.instrument == b.instrument);
  field("z", a.z == b.z && a.z_code == b.z_code && a.z_label == b.z_label && a.z_step == b.z_step);
  field("z end", a.z_end == b.z_end);
  field("w", a.w_planes == b.w_planes && a.w_step == b.w_step && a.w_code == b.w_code && a.w == b.w);
  if (a.records != b.records) {
    d += std::string(d.empty() ? "" : ", ") + "records:";
    for (std::size_t i = 0; i < std::max(a.records.size(), b.records.size()); ++i) {
      const std::string ra = i < a.records.size() ? a.records[i].label + "=" + a.records[i].value : "-";
      const std::string rb = i < b.records.size() ? b.records[i].label + "=" + b.records[i].value : "-";
      if (ra != rb) d += " [" + ra + " | " + rb + "]";
    }
  }
  field("log binary", a.log_binary == b.log_binary);
  field("peaks", a.peaks == b.peaks);
  field("format", a.format == b.format && a.version == b.version && a.flags == b.flags);
  return d;
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// The csv the command line writes of each spectrum of a file, in order.
std::vector<std::string> command_line_csv(const std::string& path, std::int32_t count) {
  Folder dir;
  const Outcome r = run_program(dir, "", {"--spectrum", "all", "-t", "csv", "-o", "out.csv", path});
  EXPECT_EQ(r.code, 0) << r.err;
  std::vector<std::string> csv;
  if (count == 1) return {dir.read("out.csv")};
  const int width = static_cast<int>(std::to_string(count).size());
  for (std::int32_t k = 1; k <= count; ++k) {
    std::string n = std::to_string(k);
    n.insert(0, static_cast<std::size_t>(width) - n.size(), '0');
    csv.push_back(dir.read("out-" + n + ".csv"));
  }
  return csv;
}

TEST(Library, ReadsEveryRealFileAsTheCommandLineDoes) {
  const std::vector<std::string> files = real_files();
  if (files.empty()) GTEST_SKIP() << realdata_missing();
  for (const std::string& path : files) {
    Folder dir;
    spcconv::Reading r;
    try {
      r = spcconv::read(path, {}, spcconv::Which::all());
    } catch (const spcconv::Error& e) {  // a file it refuses, the command line refuses alike
      const Outcome cli = run_program(dir, "", {"-t", "csv", "-o", "out.csv", path});
      EXPECT_EQ(cli.err, "spcconv: " + std::string(e.what()) + "\n");
      continue;
    }
    ASSERT_EQ(r.spectra.size(), static_cast<std::size_t>(r.count)) << path;
    const std::vector<std::string> want = command_line_csv(path, r.count);
    ASSERT_EQ(want.size(), r.spectra.size()) << path;
    for (std::size_t k = 0; k < want.size(); ++k) {
      const spcconv::Written csv = spcconv::write(spcconv::Format::Csv, std::span(&r.spectra[k], 1));
      EXPECT_EQ(csv.bytes, want[k]) << path << " spectrum " << k + 1;
    }
    // --info prints the library's lines, each value shown as the terminal shows it.
    const Outcome info = run_program(dir, "", {"--info", path});
    std::string lines;
    for (const auto& [key, value] : spcconv::info(path)) lines += key + ": " + recio::display_text(value) + "\n";
    EXPECT_EQ(lines, info.out) << path;
  }
}

// A file written in its own format and read back keeps every bit of every
// spectrum and the description: an SPC file of all its spectra (the new
// format holds every bit), a JCAMP-DX file of each spectrum alone (whose
// writer puts ORIGIN and OWNER where JCAMP-DX has them: the records are the
// same, not in the same order). The format, version and flags are the
// written file's, and so is its date's text.
TEST(Library, SpectraWrittenAndReadBackKeepEveryBitAndTheDescription) {
  const std::vector<std::string> files = real_files();
  if (files.empty()) GTEST_SKIP() << realdata_missing();
  for (const std::string& path : files) {
    spcconv::Reading r;
    try {
      r = spcconv::read(path, {}, spcconv::Which::all());
    } catch (const spcconv::Error&) {
      continue;  // a file no format of the program reads (2-D data)
    }
    const spcconv::Format format = *spcconv::format_of_path(path);
    std::vector<spcconv::Spectrum> back;
    if (format == spcconv::Format::Spc) {
      const spcconv::Written spc = spcconv::write(format, r.spectra);
      back = spcconv::read(spcconv::Source::bytes(spc.bytes, "back.spc"), {}, spcconv::Which::all()).spectra;
    } else {
      for (const spcconv::Spectrum& s : r.spectra) {
        const spcconv::Written jdx = spcconv::write(format, std::span(&s, 1));
        back.push_back(spcconv::read(spcconv::Source::bytes(jdx.bytes, "back.jdx")).spectra.front());
      }
    }
    ASSERT_EQ(back.size(), r.spectra.size()) << path;
    for (std::size_t k = 0; k < r.spectra.size(); ++k) {
      const spcconv::Spectrum& a = r.spectra[k];
      const spcconv::Spectrum& b = back[k];
      EXPECT_TRUE(same_bits(a.x, b.x)) << path << " spectrum " << k + 1;
      EXPECT_TRUE(same_bits(a.y, b.y)) << path << " spectrum " << k + 1;
      EXPECT_EQ(a.even(), b.even()) << path;
      spcconv::Description da = a.description, db = b.description;
      for (spcconv::Description* d : {&da, &db}) {
        d->format = d->version = d->date_text = {};
        d->flags = 0;
        if (format == spcconv::Format::Jcamp)
          std::sort(d->records.begin(), d->records.end(),
                    [](const auto& x, const auto& y) { return x.label + "=" + x.value < y.label + "=" + y.value; });
      }
      EXPECT_EQ(differences(da, db), "") << path << " spectrum " << k + 1;
    }
  }
}

TEST(Library, BytesAreReadAndWrittenAsFiles) {
  const std::string source = SPCCONV_SOURCE_DIR "/examples/PS.XY";
  const std::string bytes = slurp(source);
  const spcconv::Reading from_file = spcconv::read(source);
  const spcconv::Reading from_bytes = spcconv::read(spcconv::Source::bytes(bytes, "PS.XY"));
  ASSERT_EQ(from_bytes.spectra.size(), 1u);
  EXPECT_EQ(from_bytes.spectra[0], from_file.spectra[0]);
  EXPECT_EQ(spcconv::read(spcconv::Source::bytes(bytes), spcconv::Format::XY).spectra, from_file.spectra);
  Folder dir;
  for (spcconv::Format f : spcconv::formats()) {
    if (!spcconv::facts(f).writes) continue;
    const std::string name = dir.file("out" + std::string(spcconv::facts(f).extensions[0]));
    spcconv::WriteOptions o;
    o.title = "PS.XY";
    EXPECT_EQ(spcconv::write(name, f, from_file.spectra, o), spcconv::write(f, from_file.spectra, o).notes);
    EXPECT_EQ(slurp(name), spcconv::write(f, from_file.spectra, o).bytes) << name;
    // ... and what the command line writes.
    const Outcome r = run_program(dir, "", {"-o", "cli" + std::string(spcconv::facts(f).extensions[0]), source});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.read("cli" + std::string(spcconv::facts(f).extensions[0])), slurp(name)) << name;
  }
}

TEST(Library, FailuresNameTheFileAndTheLineAsTheCommandLineDoes) {
  Folder dir;
  dir.write("bad.xy", "4000 0.5\n3990 x\n");
  const struct {
    spcconv::Source source;
    std::string message;  // what() , as the command line's message after "spcconv: "
    std::int64_t line;
    std::string report;
  } cases[] = {
      {dir.file("bad.xy"), dir.file("bad.xy") + ":2: invalid real in '3990 x' [F6103]", 2, "F6103"},
      {spcconv::Source::bytes("4000 0.5\n3990 x\n", "bad.xy"), "bad.xy:2: invalid real in '3990 x' [F6103]", 2, "F6103"},
      {dir.file("none.spc"), dir.file("none.spc") + ": file not found [F6416]", 0, "F6416"},
      {spcconv::Source::bytes("##TITLE=t\n##XYPOINTS=(XY..XY)\n1,5\n2,12", "cut.jdx"),
       "cut.jdx:4: the file ends before the ##END= of the block begun at line 1: it is cut in '2,12'", 4, ""},
  };
  for (const auto& c : cases) {
    try {
      (void)spcconv::read(c.source);
      ADD_FAILURE() << c.message << ": read";
    } catch (const spcconv::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.line(), c.line) << c.message;
      EXPECT_EQ(e.report(), c.report) << c.message;
      EXPECT_EQ(e.file(), c.source.name());
    }
  }
  // The command line tells the same.
  const Outcome r = run_program(dir, "", {"-t", "csv", "-o", "-", dir.file("bad.xy")});
  EXPECT_EQ(r.err, "spcconv: " + std::string(cases[0].message) + "\n");
  // What the library cannot tell, it does not guess.
  EXPECT_THROW(spcconv::read(spcconv::Source::bytes("1 2\n")), spcconv::Error);  // no name, no format
  EXPECT_THROW(spcconv::read(""), spcconv::Error);
  EXPECT_THROW(spcconv::read(dir.file("bad.xy"), {}, spcconv::Which::spectrum(0)), spcconv::Error);
}

TEST(Library, WhatAFormatCannotKeepIsRefusedBeforeAnythingIsWritten) {
  spcconv::Spectrum uneven;
  uneven.x = {1, 2, 4};
  uneven.y = {1, 2, 3};
  const std::vector<spcconv::Spectrum> one{uneven}, two{uneven, uneven};
  EXPECT_EQ(spcconv::cannot_keep(spcconv::Format::Y, one),
            "the Y format keeps only the first and last abscissa of an evenly spaced axis, and this axis is uneven "
            "(XY, csv, 6XY and SPC keep every abscissa)");
  EXPECT_EQ(spcconv::cannot_keep(spcconv::Format::XY, one), "");
  EXPECT_EQ(spcconv::cannot_keep(spcconv::Format::XY, two),
            "2 spectra: the XY format holds one a file (write each to a file of its own; SPC holds them all)");
  spcconv::WriteOptions old;
  old.old_spc = true;
  EXPECT_EQ(spcconv::cannot_keep(spcconv::Format::Spc, two, old),
            "2 spectra: the old SPC format holds one (the new SPC format holds them all)");
  EXPECT_EQ(spcconv::cannot_keep(spcconv::Format::Spc, two), "");
  // csv's wide table holds several spectra of one axis, and refuses others.
  spcconv::WriteOptions wide;
  wide.wide = true;
  spcconv::Spectrum later = uneven;
  later.y = {4, 5, 6};
  const std::vector<spcconv::Spectrum> shared{uneven, later};
  EXPECT_EQ(spcconv::cannot_keep(spcconv::Format::Csv, shared, wide), "");
  EXPECT_EQ(spcconv::write(spcconv::Format::Csv, shared, wide).bytes, "x,\"spectrum 1\",\"spectrum 2\"\n1,1,4\n2,2,5\n4,3,6\n");
  later.x[2] = 3;
  EXPECT_EQ(spcconv::cannot_keep(spcconv::Format::Csv, std::vector<spcconv::Spectrum>{uneven, later}, wide),
            "spectrum 2 does not share the abscissae of spectrum 1: its point 3 is at 3, not 4 (--wide puts spectra "
            "of one axis in one table; without it csv gets one file a spectrum)");
  Folder dir;
  EXPECT_THROW(spcconv::write(dir.file("u.y"), spcconv::Format::Y, one), spcconv::Error);
  EXPECT_FALSE(dir.exists("u.y"));
  // A spectrum made in code: its axis is decided as a file's would be.
  spcconv::Spectrum even = uneven;
  even.x = {10, 20, 30};
  const spcconv::Reading back =
      spcconv::read(spcconv::Source::bytes(spcconv::write(spcconv::Format::Y, std::span(&even, 1)).bytes, "e.y"));
  EXPECT_TRUE(back.spectra[0].even());
  EXPECT_EQ(back.spectra[0].x, even.x);
  EXPECT_EQ(back.spectra[0].x_first, 10.0);
  EXPECT_EQ(back.spectra[0].x_last_decimal, (spcconv::Decimal{30000, -3}));  // as the Y header writes it
  // An axis the file would define: its abscissae from its ends.
  spcconv::Spectrum defined;
  defined.axis = spcconv::Spectrum::Axis::Defined;
  defined.x_first = 4000;
  defined.x_last = 400;
  defined.y = {1, 2, 3, 4};
  const spcconv::Written spc = spcconv::write(spcconv::Format::Spc, std::span(&defined, 1));
  EXPECT_EQ(spcconv::read(spcconv::Source::bytes(spc.bytes, "d.spc")).spectra[0].x,
            (std::vector<float>{4000, 2800, 1600, 400}));
}

TEST(Library, UnitsStatedInWordsAsTheCommandLineStatesThem) {
  spcconv::Description d;
  spcconv::state_x_unit(d, "cm-1");
  EXPECT_EQ(d.x_code, 1);
  EXPECT_EQ(d.x_label, "");
  EXPECT_EQ(spcconv::x_axis_title(d), "wavenumber (cm-1)");
  spcconv::state_y_unit(d, "counts per second");  // no code names them: the words alone
  EXPECT_EQ(d.y_code, std::nullopt);
  EXPECT_EQ(spcconv::y_axis_title(d), "counts per second");
  EXPECT_EQ(spcconv::y_axis_title({}), "arbitrary");
}

TEST(Library, FormatsByNameCodeAndExtension) {
  EXPECT_EQ(spcconv::format_of("XY"), spcconv::Format::XY);
  EXPECT_EQ(spcconv::format_of("5"), spcconv::Format::Spc);
  EXPECT_EQ(spcconv::format_of("data/run.JDX"), spcconv::Format::Jcamp);
  EXPECT_EQ(spcconv::format_of("run.jcm"), spcconv::Format::Jcamp);
  EXPECT_EQ(spcconv::format_of("xy.txt"), std::nullopt);
  EXPECT_EQ(spcconv::format_of_path("xy"), std::nullopt);  // a name without extension tells nothing
  EXPECT_FALSE(spcconv::facts(spcconv::Format::Svg).reads);
  EXPECT_TRUE(spcconv::facts(spcconv::Format::Y).file_per_spectrum);
  EXPECT_EQ(spcconv::facts(spcconv::Format::Jcamp).extensions.size(), 4u);
}

// A call prints nothing and reads no console (CON is a file's name like any
// other), and the caller's rounding mode and flags are as they were.
TEST(Library, ACallLeavesTheProcessAsItFoundIt) {
  const std::string source = SPCCONV_SOURCE_DIR "/examples/PS.XY";
  const spcconv::Reading nearest = spcconv::read(source);
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  std::feclearexcept(FE_ALL_EXCEPT);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const spcconv::Reading upward = spcconv::read(source);
  const spcconv::Written spc = spcconv::write(spcconv::Format::Spc, upward.spectra);
  EXPECT_THROW(spcconv::read("CON.xy"), spcconv::Error);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(std::fegetround(), FE_UPWARD);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(upward.spectra, nearest.spectra);
  EXPECT_EQ(spc.bytes, spcconv::write(spcconv::Format::Spc, nearest.spectra).bytes);
}

}  // namespace
}  // namespace spcconv_test
