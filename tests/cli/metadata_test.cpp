// What a file says of itself through the command line: the records of a
// JCAMP-DX file and the log lines of an SPC file survive JCAMP-DX ->
// JCAMP-DX, JCAMP-DX -> SPC -> JCAMP-DX, SPC -> SPC and SPC -> JCAMP-DX ->
// SPC; texts too long for an SPC field are noted and kept whole; -m is the
// title of every output that has one; the shapes of real files the readers
// once refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "spectrum/records.h"
#include "tests/spc/spc_bytes.h"
#include "tests/support/conversion.h"

namespace spcconv_test {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t b = 0;
  for (std::size_t e; (e = text.find('\n', b)) != std::string::npos; b = e + 1)
    lines.push_back(text.substr(b, e - b - (e > b && text[e - 1] == '\r')));
  if (b < text.size()) lines.push_back(text.substr(b));
  return lines;
}

// The lines of the JCAMP-DX file that are records carried over: those after
// the header the writer writes, up to XUNITS.
std::vector<std::string> carried(const std::string& jdx) {
  std::vector<std::string> out;
  bool on = false;
  for (const std::string& line : lines_of(jdx)) {
    if (line.rfind("##XUNITS=", 0) == 0) break;
    if (on) out.push_back(line);
    if (line.rfind("##OWNER=", 0) == 0 || line.rfind("##LONGDATE=", 0) == 0 ||
        line.rfind("##SPECTROMETER/DATA SYSTEM=", 0) == 0 || line.rfind("##RESOLUTION=", 0) == 0) {
      out.clear();
      on = true;
    }
  }
  return out;
}

// The record lines of --info.
std::vector<std::string> records_of(const Outcome& info) {
  std::vector<std::string> out;
  for (const std::string& line : lines_of(info.out))
    if (line.rfind("record: ", 0) == 0) out.push_back(line.substr(8));
  return out;
}

Outcome run_ok(const Folder& dir, const std::vector<std::string>& args) {
  Outcome r = run_program(dir, "", args);
  EXPECT_EQ(r.code, 0) << r.err;
  return r;
}

// A NIST gas-phase spectrum's header in the shape such files have: the
// compound, the sample's state, pressure and temperature, the owner's terms,
// private records, a value over two lines.
const char* const kNistLike =
    "##TITLE=BENZENE\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=INFRARED SPECTRUM\r\n"
    "##ORIGIN=NIST Mass Spectrometry Data Center\r\n"
    "##OWNER=COPYRIGHT (C) 2001 by the U.S. Secretary of Commerce\r\non behalf of the United States of America\r\n"
    "##CAS NAME=BENZENE\r\n##MOLFORM=C 6 H 6\r\n##CAS REGISTRY NO=71-43-2\r\n##$NIST SOURCE=COBLENTZ\r\n"
    "##STATE=GAS\r\n##PRESSURE=200 mmHg\r\n##TEMPERATURE=25 C\r\n##DATE=86/03/05\r\n"
    "##SPECTROMETER/DATA SYSTEM=IFS66V (Bruker)\r\n##XUNITS=Wavenumber (cm-1)\r\n"
    "##YUNITS=(micromol/mol)-1m-1 (base 10)\r\n##FIRSTX=400\r\n##LASTX=403\r\n##NPOINTS=4\r\n"
    "##XYDATA=(X++(Y..Y))\r\n400 1 2 3 4\r\n##END=\r\n";

const std::vector<std::string> kNistRecords = {
    "##CAS NAME=BENZENE", "##MOLFORM=C 6 H 6", "##CAS REGISTRY NO=71-43-2", "##$NIST SOURCE=COBLENTZ",
    "##STATE=GAS",        "##PRESSURE=200 mmHg", "##TEMPERATURE=25 C"};

TEST(Metadata, JcampRecordsThroughJcampAndSpc) {
  Folder dir;
  dir.write("nist.jdx", kNistLike);
  run_ok(dir, {"-o", "a.jdx", "nist.jdx"});
  const Outcome to_spc = run_ok(dir, {"-o", "b.spc", "nist.jdx"});
  run_ok(dir, {"-o", "c.jdx", "b.spc"});
  for (const char* name : {"a.jdx", "c.jdx"}) {
    SCOPED_TRACE(name);
    const std::string jdx = dir.read(name);
    EXPECT_EQ(carried(jdx), kNistRecords);
    const std::vector<std::string> lines = lines_of(jdx);
    EXPECT_EQ(lines[3], "##ORIGIN=NIST Mass Spectrometry Data Center");
    EXPECT_EQ(lines[4], "##OWNER=COPYRIGHT (C) 2001 by the U.S. Secretary of Commerce on behalf of the");
    EXPECT_EQ(lines[5], "United States of America");
    // The date once, as the date read.
    EXPECT_EQ(lines[6], "##LONGDATE=1986/03/05 00:00:00");
    EXPECT_EQ(jdx.find("##DATE="), std::string::npos);
    EXPECT_NE(jdx.find("\r\n##SPECTROMETER/DATA SYSTEM=IFS66V (Bruker)\r\n"), std::string::npos);
    EXPECT_NE(jdx.find("\r\n##XUNITS=Wavenumber (cm-1)\r\n##YUNITS=(micromol/mol)-1m-1 (base 10)\r\n"), std::string::npos);
  }
  // The SPC file: its fields cut where they must be, with a note each; its
  // log text keeps the records and the whole texts.
  EXPECT_EQ(to_spc.err,
            "spcconv: b.spc: the SPC instrument field holds 9 bytes: \"ruker)\" of the instrument \"IFS66V (Bruker)\" "
            "is cut; the log text keeps it whole\n"
            "spcconv: b.spc: the SPC axis labels share 30 bytes: \"-1)\" of the X label \"Wavenumber (cm-1)\" is cut; "
            "the log text keeps it whole\n"
            "spcconv: b.spc: the SPC axis labels share 30 bytes: \"-1m-1 (base 10)\" of the Y label \"(micromol/mol)-1m-1 "
            "(base 10)\" is cut; the log text keeps it whole\n");
  const std::string spc = dir.read("b.spc");
  EXPECT_EQ(spc.substr(45, 9), "IFS66V (B");
  EXPECT_NE(spc.find("CAS NAME = BENZENE\r\nMOLFORM = C 6 H 6\r\n"), std::string::npos);
  EXPECT_NE(spc.find("NIST SOURCE = COBLENTZ\r\n"), std::string::npos);
  EXPECT_NE(spc.find("SPECTROMETER/DATA SYSTEM = IFS66V (Bruker)\r\n"), std::string::npos);
  EXPECT_EQ(spc.find("DATE = "), std::string::npos) << "the date is the header's";
  const Outcome info = run_ok(dir, {"--info", "b.spc"});
  EXPECT_NE(info.out.find("\ninstrument: IFS66V (Bruker)\n"), std::string::npos);
  EXPECT_NE(info.out.find("\nx units: Wavenumber (cm-1), SPC code 1\n"), std::string::npos);
}

// Ft-ir.spc's log text (the instrument's model, scans, detector, source,
// resolution...) through SPC -> SPC and SPC -> JCAMP-DX -> SPC.
// What an output does not hold of what its input says of itself is named in
// one note, with the formats that hold it; an output that holds it all, or a
// picture, says nothing.
TEST(Metadata, WhatAnOutputDoesNotHoldIsNoted) {
  const std::string real = realdata_dir();
  if (real.empty()) GTEST_SKIP() << realdata_missing();
  Folder dir;
  const std::string ft = real + "/Ft-ir.spc", map = real + "/m_evenz.spc";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"-o", "ft.xy", ft},
       "spcconv: ft.xy: the title, the units, the date, the resolution and 22 records are not written: the XY format "
       "does not hold them (JCAMP-DX and SPC do)\n"},
      {{"-o", "ft.csv", ft},
       "spcconv: ft.csv: the title, the date, the resolution and 22 records are not written: the csv format does not "
       "hold them (JCAMP-DX and SPC do)\n"},
      {{"-o", "ft.jdx", ft}, ""},
      {{"-o", "ft.spc", ft}, ""},
      {{"-o", "ft.svg", ft}, ""},
      {{"--spectrum", "3", "-o", "map.jdx", map},
       "spcconv: map.jdx: the Z value is not written: the JCAMP-DX format does not hold it (SPC does)\n"},
      // Two blocks of their own titles, dates and records in one SPC file.
      {{"--spectrum", "all", "-o", "both.spc", real + "/jcamp/compound.jdx"},
       "spcconv: both.spc: the SPC instrument field holds 9 bytes: \"MER 1600 FT-IR\" of the instrument "
       "\"PERKIN-ELMER 1600 FT-IR\" is cut; the log text keeps it whole\n"
       "spcconv: both.spc: the title, the date and 4 records of the spectra after the first are not written where "
       "they differ from the first's: the SPC format holds one for all its spectra (JCAMP-DX keeps each spectrum's "
       "own, one file each)\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(run_ok(dir, c.args).err, c.err) << c.args[c.args.size() - 2];
}

TEST(Metadata, SpcLogLinesThroughSpcAndJcamp) {
  const std::string real = realdata_dir();
  if (real.empty()) GTEST_SKIP() << realdata_missing();
  Folder dir;
  const std::vector<std::string> source = records_of(run_ok(dir, {"--info", real + "/Ft-ir.spc"}));
  ASSERT_EQ(source.size(), 22u);
  EXPECT_EQ(source[0], "MODEL = PE Spectrum 2000");
  EXPECT_EQ(source[1], "SCANS = 16");
  EXPECT_EQ(source[2], "DET = MIRTGS");
  EXPECT_EQ(source[5], "RES = 4.");
  run_ok(dir, {"-o", "same.spc", real + "/Ft-ir.spc"});
  EXPECT_EQ(records_of(run_ok(dir, {"--info", "same.spc"})), source);
  EXPECT_NE(dir.read("same.spc").find("MODEL = PE Spectrum 2000\r\nSCANS = 16\r\nDET = MIRTGS\r\n"), std::string::npos);
  run_ok(dir, {"-o", "ir.jdx", real + "/Ft-ir.spc"});
  const std::vector<std::string> records = carried(dir.read("ir.jdx"));
  ASSERT_EQ(records.size(), 22u);
  EXPECT_EQ(records[0], "##$MODEL=PE Spectrum 2000");
  EXPECT_EQ(records[1], "##$SCANS=16");
  run_ok(dir, {"-o", "back.spc", "ir.jdx"});
  std::vector<std::string> back = records_of(run_ok(dir, {"--info", "back.spc"}));
  // The JCAMP-DX file's own ORIGIN and OWNER come first.
  ASSERT_EQ(back.size(), 24u);
  EXPECT_EQ(back[0], "ORIGIN = spcconv " SPCCONV_VERSION);
  EXPECT_EQ(back[1], "OWNER = ");
  EXPECT_EQ(std::vector<std::string>(back.begin() + 2, back.end()), source);

  // A log line that is no KEY = VALUE, and the binary part of a log block.
  const std::vector<std::string> evenz = records_of(run_ok(dir, {"--info", real + "/m_evenz.spc"}));
  run_ok(dir, {"-o", "evenz.jdx", real + "/m_evenz.spc"});
  EXPECT_NE(dir.read("evenz.jdx").find("\r\n##$SPC LOG LINE=Multifile:  All subfiles processed\r\n"), std::string::npos);
  run_ok(dir, {"-o", "evenz.spc", "evenz.jdx"});
  back = records_of(run_ok(dir, {"--info", "evenz.spc"}));
  EXPECT_EQ(std::vector<std::string>(back.begin() + 2, back.end()), evenz);
  run_ok(dir, {"-o", "nmr.spc", real + "/NMR_SPC.SPC"});
  const Outcome nmr = run_ok(dir, {"--info", "nmr.spc"});
  EXPECT_NE(nmr.out.find("\nlog binary bytes: 131072\n"), std::string::npos);
  const std::string a = slurp(real + "/NMR_SPC.SPC"), b = dir.read("nmr.spc");
  const std::size_t at_a = a.size() - 131482, at_b = b.size() - 131526;  // each file's log block
  EXPECT_EQ(b.substr(at_b + 64, 131072), a.substr(at_a + 64, 131072));
}

// Every real file's records, as --info shows them, through both formats:
// JCAMP-DX -> JCAMP-DX and JCAMP-DX -> SPC -> JCAMP-DX, SPC -> SPC and SPC ->
// JCAMP-DX -> SPC. JCAMP-DX output writes ORIGIN and OWNER first, the
// program's where the source has none; a public label that JCAMP-DX does not
// define comes back from an SPC log as a private one; an SPC log line of a
// label the JCAMP-DX writer computes (TITLE, a DATE beside the header's
// date) does not go into JCAMP-DX. All else is the source's, in its order.
TEST(Metadata, EveryRealFilesRecordsBothWays) {
  const std::string real = realdata_dir();
  if (real.empty()) GTEST_SKIP() << realdata_missing();
  Folder dir;
  auto records = [&](const std::string& file) { return records_of(run_ok(dir, {"--info", file})); };
  // The records of a JCAMP-DX file as an SPC log shows them, and back.
  auto without_origin = [](std::vector<std::string> r, const char* origin, const char* owner) {
    if (r.size() >= 2 && r[0].rfind(origin, 0) == 0 && r[1].rfind(owner, 0) == 0) r.erase(r.begin(), r.begin() + 2);
    return r;
  };
  for (const char* name : {"fixinc2.jdx", "pacdec1.jdx", "sqzdec1.jdx", "dupdec1.jdx", "example_compound_file.jdx",
                           "pktab1.jdx", "compound.jdx", "o07.jdx", "sqzdupd1.jdx"}) {
    SCOPED_TRACE(name);
    const std::string path = real + "/jcamp/" + name;
    const std::vector<std::string> source = records(path);
    run_ok(dir, {"-o", "a.jdx", path});
    run_ok(dir, {"-o", "b.spc", path});
    run_ok(dir, {"-o", "c.jdx", "b.spc"});
    // ORIGIN and OWNER first; the labels through an SPC log.
    std::vector<std::string> first = source, through_spc;
    std::stable_partition(first.begin(), first.end(), [](const std::string& r) {
      return r.rfind("##ORIGIN=", 0) == 0 || r.rfind("##OWNER=", 0) == 0;
    });
    for (const std::string& r : first) {
      const std::string label = r.substr(2, r.find('=') - 2);
      through_spc.push_back(spectrum::jcamp_label(label) ? r : "##$" + r.substr(2));
    }
    const bool own_origin = !source.empty() && first[0].rfind("##ORIGIN=", 0) == 0;
    auto back = [&](const char* out) {
      const std::vector<std::string> r = records(dir.file(out));
      return own_origin ? r : without_origin(r, "##ORIGIN=spcconv", "##OWNER=");
    };
    EXPECT_EQ(back("a.jdx"), first);
    EXPECT_EQ(back("c.jdx"), through_spc);
  }
  for (const char* name : {"Ft-ir.spc", "resolutionPro.spc", "20170410EDL_L01_cell01_c1.spc", "m_evenz.spc", "ms.spc",
                           "NMR_SPC.SPC", "doerner.spc", "m_ordz.spc"}) {
    SCOPED_TRACE(name);
    const std::string path = real + "/" + name;
    const std::vector<std::string> source = records(path);
    run_ok(dir, {"-o", "a.spc", path});
    EXPECT_EQ(records(dir.file("a.spc")), source);
    run_ok(dir, {"-o", "b.jdx", path});
    run_ok(dir, {"-o", "c.spc", "b.jdx"});
    std::vector<std::string> back = without_origin(records(dir.file("c.spc")), "ORIGIN = spcconv", "OWNER = ");
    std::vector<std::string> want = source;
    std::erase_if(want, [](const std::string& r) { return r.rfind("DATE = ", 0) == 0 || r.rfind("TITLE = ", 0) == 0; });
    EXPECT_EQ(back, want);
  }
}

// -m is the title of every output that has one: the SPC memo (a note where
// it is cut, the log keeping it whole), JCAMP-DX's TITLE, the plot's title;
// a format without one gets a note.
TEST(Metadata, MemoIsTheTitleOfEveryOutput) {
  Folder dir;
  dir.write("in.xy", "1 2\n2 3\n");
  const std::string memo = std::string(125, 'm') + " tail";
  const Outcome spc = run_ok(dir, {"-m", memo + "!", "-o", "out.spc", "in.xy"});
  EXPECT_EQ(spc.err, "spcconv: out.spc: the SPC memo holds 130 bytes: \"!\" of the memo \"" + memo +
                         "!\" is cut; the log text keeps it whole\n");
  EXPECT_EQ(dir.read("out.spc").substr(88, 130), memo);
  EXPECT_NE(run_ok(dir, {"--info", "out.spc"}).out.find("\ntitle: " + memo + "!\n"), std::string::npos);
  run_ok(dir, {"-m", "sample 7", "-o", "out.jdx", "in.xy"});
  EXPECT_EQ(lines_of(dir.read("out.jdx"))[0], "##TITLE=sample 7");
  run_ok(dir, {"-m", "sample 7", "-o", "out.svg", "in.xy"});
  EXPECT_NE(dir.read("out.svg").find("<title>sample 7</title>"), std::string::npos);
  const Outcome xy = run_ok(dir, {"-m", "sample 7", "-o", "out.csv", "in.xy"});
  EXPECT_EQ(xy.err, "spcconv: out.csv: the title is not written: the csv format does not hold it (JCAMP-DX and SPC do)\n");
  const Outcome old = run_ok(dir, {"-m", memo + "!", "--spc-format", "old", "-o", "old.spc", "in.xy"});
  EXPECT_EQ(old.err, "spcconv: old.spc: the old SPC memo holds 130 bytes: \"!\" of \"" + memo +
                         "!\" is cut (the new SPC format keeps it whole in its log text)\n");
}

// A map of two W planes of two spectra each: its planes, their step and
// each spectrum's W and Z values through SPC -> SPC; one spectrum of it
// fills no planes.
TEST(Metadata, MapKeepsItsWPlanes) {
  NewMulti map{.flags = 0x04, .fexp = -128, .fnpts = 2, .first = 1, .last = 2};
  for (int k = 0; k < 4; ++k) map.subs.push_back({.subexp = -128, .z = 5.0f + k, .kind = NewSpc::F32, .ys = {1.0 * k, 2}});
  std::string f = map.file();
  f.replace(30, 1, bytes({5}));                                       // Z in minutes
  f.replace(312, 13, f32(1.0f) + number(2, 4) + f32(0.5f) + bytes({21}));  // fzinc, fwplanes, fwinc, fwtype
  for (int k = 0; k < 4; ++k) f.replace(512 + static_cast<std::size_t>(k) * 40 + 24, 4, f32(7.0f + 0.5f * (k / 2)));
  Folder dir;
  dir.write("map.spc", f);
  run_ok(dir, {"--spectrum", "all", "-o", "all.spc", "map.spc"});
  const std::string all = dir.read("all.spc");
  EXPECT_EQ(all.substr(312, 13), f.substr(312, 13));
  EXPECT_EQ(all[30], 5);
  for (int k = 0; k < 4; ++k) {
    const std::size_t at = 512 + static_cast<std::size_t>(k) * 40;
    EXPECT_EQ(all.substr(at + 4, 8), f.substr(at + 4, 8)) << "subtime, subnext of " << k;
    EXPECT_EQ(all.substr(at + 24, 4), f.substr(at + 24, 4)) << "subwlevel of " << k;
  }
  EXPECT_NE(run_ok(dir, {"--info", "all.spc"}).out.find("\nw planes: 2 (step 0.5)\n"), std::string::npos);
  const Outcome one = run_ok(dir, {"-o", "one.spc", "map.spc"});
  EXPECT_NE(one.err.find("spcconv: one.spc: the 2 W planes of the source do not share the 1 spectrum written: no W "
                         "planes are written\n"),
            std::string::npos);
}

// A 1-D NMR spectrum as Bruker writes it to a .jcm file: nD words, pages
// ##PAGE= =1, one independent variable; and a Varian file that holds one
// point fewer than its NPOINTS: both read, with their notes.
TEST(Metadata, ShapesOfRealFilesOnceRefused) {
  Folder dir;
  std::string nmr =
      "##TITLE=13C\r\n##JCAMP-DX=6.00\r\n##DATA TYPE=nD NMR SPECTRUM\r\n##DATA CLASS=NTUPLES\r\n##NUM DIM=2\r\n"
      "##.OBSERVE FREQUENCY=100.6\r\n##NTUPLES=nD NMR SPECTRUM\r\n"
      "##VAR_NAME=FREQUENCY, SPECTRUM/REAL, SPECTRUM/IMAG, PAGE NUMBER\r\n##SYMBOL=X, R, I, N\r\n"
      "##VAR_TYPE=INDEPENDENT, DEPENDENT, DEPENDENT, PAGE\r\n##VAR_FORM=AFFN, ASDF, ASDF, AFFN\r\n"
      "##VAR_DIM=4, 4, 4, 2\r\n##UNITS=HZ, ARBITRARY UNITS, ARBITRARY UNITS,\r\n##FIRST=30, 1, 2,\r\n"
      "##LAST=0, 4, 8,\r\n##FACTOR=1, 1, 1,\r\n##PAGE= =1\r\n##DATA TABLE= (X++(R..R)), XYDATA\r\n30 1 2 3 4\r\n"
      "##PAGE= =2\r\n##DATA TABLE= (X++(I..I)), XYDATA\r\n30 8 7 6 5\r\n##END NTUPLES=nD NMR SPECTRUM\r\n##END=\r\n";
  dir.write("13C.JCM", nmr);
  const Outcome r = run_ok(dir, {"-t", "csv", "13C.JCM"});
  EXPECT_EQ(r.err,
            "spcconv: 13C.JCM: holds 2 spectra; the first is converted (--spectrum N takes spectrum N, --spectrum all "
            "takes every one)\n"
            "spcconv: 13C.JCM: the real part (SPECTRUM/REAL) of a complex spectrum is read as the spectrum; the "
            "imaginary part (SPECTRUM/IMAG) is a table of its own\n"
            "spcconv: 13C.csv: the title, the technique and 1 record are not written: the csv format does not hold "
            "them (JCAMP-DX and SPC do)\n");
  EXPECT_EQ(dir.read("13C.csv"), "\"HZ\",\"ARBITRARY UNITS\"\n30,1\n20,2\n10,3\n0,4\n");
  EXPECT_NE(run_ok(dir, {"--info", "13C.JCM"})
                .out.find("\nrecord: ##.OBSERVE FREQUENCY=100.6\nnote: the real part (SPECTRUM/REAL) of a complex "
                          "spectrum is read as the spectrum; the imaginary part (SPECTRUM/IMAG) is a table of its own\n"),
            std::string::npos);
  const std::string varian = "##TITLE=varian\r\n##FIRSTX=100\r\n##LASTX=120\r\n##NPOINTS=21\r\n##XYDATA=(X++(Y..Y))\r\n"
                             "100 1 2 3 4 5\r\n105 6 7 8 9 10\r\n110 11 12 13 14 15\r\n115 16 17 18 19 20\r\n##END=\r\n";
  dir.write("varian.dx", varian);
  const Outcome v = run_ok(dir, {"-t", "csv", "varian.dx"});
  EXPECT_EQ(v.err, "spcconv: varian.dx: NPOINTS is 21 but the table holds 20 points: its lines' abscissae place them "
                   "on the axis of NPOINTS's step, whose last point the table lacks\n"
                   "spcconv: varian.csv: the title is not written: the csv format does not hold it (JCAMP-DX and SPC do)\n");
  EXPECT_EQ(lines_of(dir.read("varian.csv")).back(), "119,20");
}

}  // namespace
}  // namespace spcconv_test
