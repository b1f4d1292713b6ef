// The command line as the tools beside it behave: each input converted or
// failed on its own, messages naming file and line, outputs never
// half-written, plain paths, standard input and output, and every wrong
// command line refused before anything is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "tests/spc/spc_bytes.h"
#include "tests/support/conversion.h"
#include "tests/support/terminal.h"

namespace spcconv_test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> files_in(const Folder& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A hundred points on an even axis, as this program writes XY.
std::string hundred_points() {
  std::string xy;
  for (int i = 0; i < 100; ++i) xy += std::to_string(4000 - 10 * i) + " " + std::to_string(i % 7) + "\n";
  return xy;
}

TEST(CommandLine, EveryInputIsConvertedOrFailsOnItsOwn) {
  Folder dir;
  open_to_all(dir);
  dir.write("a.xy", kPoint);
  dir.write("b.6xy", "100 1 200 2\n");
  dir.write("foreign.spc", std::string("\xD0\xCF\x11\xE0", 4) + std::string(600, '\0'));
  dir.write("cut.spc", old_spc(1, 1000.0f, 1.0f, 2.0f, {1, 2, 3}));
  dir.write("big.spc", old_spc(1, 2e7f, 1.0f, 2.0f, {1, 2, 3}));  // over the capacity: refused before any point
  dir.write("secret.xy", kPoint);
  ::chmod(dir.file("secret.xy").c_str(), 0000);
  // A file the user may not read, where a permission can deny one.
  const bool denied = !nothing_is_denied();
  std::vector<std::string> args = {"-t", "y", "a.xy", "foreign.spc", "b.6xy", "missing.xy", "cut.spc", "big.spc"};
  if (denied) args.insert(args.begin() + 6, "secret.xy");
  Outcome r = run_program(dir, "", args, {.unprivileged = true});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "spcconv: foreign.spc: not an SPC file of a known version: its second byte is CFh, not 4Bh, 4Ch or 4Dh\n"
            "spcconv: missing.xy: file not found [F6416]\n" +
                std::string(denied ? "spcconv: secret.xy: access denied [F6414]\n" : "") +
                "spcconv: cut.spc: end of file encountered [F6501]\n"
                "spcconv: big.spc: 20000000 points: more than the 16777216 a spectrum may hold\n"
                "spcconv: 2 converted, " + (denied ? "5" : "4") + " failed\n")
      << r.err;
  EXPECT_EQ(dir.read("a.y"), " 4000.000\r\n 4000.000\r\n    1\r\n   .5000000E+00\r\n");
  EXPECT_EQ(dir.read("b.y"), "  100.000\r\n  200.000\r\n    2\r\n   .1000000E+01\r\n   .2000000E+01\r\n");
  EXPECT_FALSE(dir.exists("foreign.y"));
}

TEST(CommandLine, WrongCommandLinesChangeNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      // An output that is its input, in every spelling the open accepts.
      {{"-o", "IN.XY", "IN.XY"}, "'IN.XY' is the input itself: it would be overwritten"},
      {{"-o", "IN.XY", " IN.XY"}, "'IN.XY' is the input itself: it would be overwritten"},
      {{"-o", "IN.XY ", "IN.XY"}, "'IN.XY' is the input itself: it would be overwritten"},
      {{"-o", "./sub/../IN.XY", "IN.XY"}, "'./sub/../IN.XY' is the input itself: it would be overwritten"},
      {{"-t", "XY", "low.xy "}, "'low.xy' is the input itself: it would be overwritten"},
      // Two inputs that would give one output.
      {{"-t", "xy", "a.spc", "a.y"}, "'a.spc' and 'a.y' would both be written to 'a.xy'"},
      {{"-t", "xy", "A.spc", "A.SPC"}, "'A.spc' and 'A.SPC' would both be written to 'A.xy'"},
      {{"-t", "xy", "-d", "sub", "a.y", "sub/../a.spc"}, "'a.y' and 'sub/../a.spc' would both be written to 'sub/a.xy'"},
      // Names, formats and options.
      {{"-o", "OUT.txt", "IN.XY"}, "cannot tell the format of 'OUT.txt' from its extension: give -t FORMAT"},
      {{"-t", "jdx", "IN.XY"}, "unknown format 'jdx' (give y, xy, 6xy, csv, jcamp, spc, svg, or a format code)"},
      {{"-f", "svg", "-t", "y", "IN.XY"}, "spcconv writes svg but does not read it"},
      {{"-x", "IN.XY"}, "unknown option '-x'"},
      {{"-o"}, "option -o needs a value"},
      {{"--info=all", "IN.XY"}, "option --info takes no value"},
      {{"-o", "OUT.XY"}, "no input file given"},
      {{"-f", "xy", "IN.XY"}, "give -o OUTPUT or -t FORMAT"},
      {{"-o", "OUT.XY", "IN.XY", "IN.XY"}, "-o takes one input, 2 are given"},
      {{"-o", " ", "IN.XY"}, "a file name is empty"},
      {{"-t", "xy", "-"}, "standard input needs -f FORMAT"},
      {{"-f", "xy", "-t", "y", "-"}, "standard input has no name to write beside: give -o OUTPUT"},
      {{"-f", "xy", "-o", "-", "IN.XY"}, "standard output needs -t FORMAT"},
      {{"-t", "y", "-d", "nowhere", "IN.XY"}, "-d 'nowhere' is not a folder"},
      {{"-o", "sub", "-t", "y", "IN.XY"}, "'sub' is a folder"},
      {{"-o", "OUT.Y", "-d", "sub", "IN.XY"}, "-d goes with -t: -o names the output itself"},
      {{"--wide", "-t", "csv", "IN.XY"}, "--wide puts every spectrum in one table: give --spectrum all"},
      {{"--wide", "--spectrum", "all", "-t", "xy", "IN.XY"}, "--wide writes a csv table, not xy"},
      {{"--wide", "--spectrum", "all", "-o", "OUT.Y", "IN.XY"}, "--wide writes a csv table, and 'OUT.Y' is y"},
      {{"-r", "-o", "OUT.Y", "sub"}, "-r goes with -t: -o names one output"},
      {{"-j", "0", "-t", "y", "IN.XY"}, "-j takes a number of threads from 1 to 1024, not '0'"},
      {{"--jobs=many", "-t", "y", "IN.XY"}, "--jobs takes a number of threads from 1 to 1024, not 'many'"},
      {{"--spectrum", "0", "-t", "y", "IN.XY"}, "--spectrum takes a number from 1 or 'all', not '0'"},
      {{"--spc-format", "older", "-t", "spc", "IN.XY"}, "--spc-format takes 'old' or 'new', not 'older'"},
      {{"--size", "20x20", "-t", "y", "IN.XY"}, "--size takes WIDTHxHEIGHT in pixels, each from 200 to 20000, not '20x20'"},
  };
  for (const Case& c : cases) {
    Folder dir;
    fs::create_directory(dir.file("sub"));
    for (const char* name : {"IN.XY", "OK.XY", "low.xy", "a.spc", "a.y", "A.spc", "A.SPC"}) dir.write(name, kPoint);
    const std::vector<std::string> before = files_in(dir);
    Outcome r = run_program(dir, "", c.args);
    EXPECT_EQ(r.err, "spcconv: " + c.message + "\nTry 'spcconv --help' for more.\n") << c.args[1];
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(dir.read("IN.XY"), kPoint);
    EXPECT_EQ(files_in(dir), before) << "nothing is written";
    EXPECT_TRUE(fs::is_empty(dir.file("sub")));
  }
}

// A text input is read line by line: each line holds what its format puts
// there, or the conversion fails naming the file and the line.
TEST(CommandLine, StrictLinesNameTheirFileAndLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string err;  // "" for a conversion that succeeds
  } cases[] = {
      {"hdr.xy", "Wavenumber Intensity\n\n4000 0.5\n\n3990 0.25\n", ""},
      {"lone.xy", "4000 0.5\n3999\n3998 0.25\n", "lone.xy:2: an abscissa without its ordinate in '3999'"},
      {"three.xy", "4000 0.5\n3999 1 2\n", "three.xy:2: more than 2 values in '3999 1 2'"},
      {"text.xy", "4000 0.5\n3999 x\n", "text.xy:2: invalid real in '3999 x' [F6103]"},
      {"null.xy", "4000,,0.5\n", "null.xy:1: invalid real in '4000,,0.5' [F6103]"},
      {"late.xy", "4000 0.5\nend of data\n", "late.xy:2: invalid real in 'end of data' [F6103]"},
      {"odd.6xy", "1 2 3 4 5\n", "odd.6xy:1: an abscissa without its ordinate in '1 2 3 4 5'"},
      {"seven.6xy", "1 2 3 4 5 6 7\n", "seven.6xy:1: more than 6 values in '1 2 3 4 5 6 7'"},
      {"short.y", "1\n2\n3\n5\n6\n", "short.y: the file ends after 2 of its 3 ordinates"},
      {"long.y", "1\n2\n1\n5\n6\n", "long.y:5: more ordinates than the count of 1 in '6'"},
      {"frac.y", "1\n2\n1.5\n5\n", "frac.y:3: the point count is no whole number in '1.5'"},
      {"two.y", "1 2\n3\n", "two.y:1: more than 1 value in '1 2'"},
      {"huge.y", "1\n2\n16777218\n", "huge.y:3: more than 16777216 points in '16777218'"},
      {"empty.xy", "\n\n", "empty.xy: no points"},
  };
  for (const Case& c : cases) {
    Folder dir;
    dir.write(c.name, c.text);
    dir.write("OUT.csv", "old");
    Outcome r = run_program(dir, "", {"-o", "OUT.XY", c.name});
    if (c.err.empty()) {
      EXPECT_EQ(r.code, 0) << c.name << ": " << r.err;
      continue;
    }
    EXPECT_EQ(r.err, "spcconv: " + c.err + "\n") << c.name;
    EXPECT_EQ(r.code, 1) << c.name;
    EXPECT_FALSE(dir.exists("OUT.XY")) << c.name;
  }
}

// No point is dropped without a word: a byte-order mark is skipped, leading
// lines of words are a header, and from the first line that holds a number on
// every line is data; a Ctrl-Z ends a JCAMP-DX file only at its end, and a
// file without its ##END= is cut.
TEST(CommandLine, NoPointIsDroppedOnReading) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string text;
    std::string points;  // the csv's points, or the message
    bool fails = false;
  } cases[] = {
      {"bom.xy", bom + "1600 0.125\r\n1590 0.25\r\n", "1600,0.125\n1590,0.25\n"},
      {"bom.csv", bom + "x,y\n1600,0.125\n", "1600,0.125\n"},
      {"bom.y", bom + "1600\n1590\n2\n0.125\n0.25\n", "1600,0.125\n1590,0.25\n"},
      {"bom.6xy", bom + "1600 0.125 1590 0.25\n", "1600,0.125\n1590,0.25\n"},
      {"words.xy", "Wavenumber (cm-1), Absorbance\n\n1600 0.125\n", "1600,0.125\n"},
      {"quoted.csv", "\"1/CM\",\"ABSORBANCE\"\n1600,0.125\n", "1600,0.125\n"},
      {"nan.csv", "x,y\nnan,nan\n1600,0.125\n", "nan,nan\n1600,0.125\n"},
      {"typo.xy", "16OO.0 0.125\n1590 0.25\n", "typo.xy:1: invalid real in '16OO.0 0.125' [F6103]", true},
      {"typo.csv", "x,y\n1600,O.125\n1590,0.25\n", "typo.csv:2: invalid real in '1600,O.125' [F6103]", true},
      {"range.xy", "1e999 0.125\n", "range.xy:1: real value out of range in '1e999 0.125' [F6104]", true},
      {"titled.6xy", "Spectrum 1\n1600 0.125 1590 0.25\n", "titled.6xy:1: invalid real in 'Spectrum 1' [F6103]", true},
      {"bom.jdx", bom + "##TITLE=t\n##XYPOINTS=(XY..XY)\n1600,0.125\n##END=\n", "1600,0.125\n"},
      {"padded.jdx", "##TITLE=t\n##XYPOINTS=(XY..XY)\n1600,0.125\n##END=\r\n" + std::string("\x1a\0\0", 3), "1600,0.125\n"},
      {"cut.jdx", "##TITLE=t\n##XYPOINTS=(XY..XY)\n1600,0.125\n1590,12",
       "cut.jdx:4: the file ends before the ##END= of the block begun at line 1: it is cut in '1590,12'", true},
  };
  for (const Case& c : cases) {
    Folder dir;
    dir.write(c.name, c.text);
    Outcome r = run_program(dir, "", {"-o", "OUT.csv", c.name});
    if (c.fails) {
      EXPECT_EQ(r.err, "spcconv: " + c.points + "\n") << c.name;
      EXPECT_EQ(r.code, 1) << c.name;
      EXPECT_FALSE(dir.exists("OUT.csv")) << c.name;
      continue;
    }
    ASSERT_EQ(r.code, 0) << c.name << ": " << r.err;
    const std::string csv = dir.read("OUT.csv");
    EXPECT_EQ(csv.substr(csv.find('\n') + 1), c.points) << c.name;
  }
}

// Counts are checked as the file gives them, before any conversion to an
// integer: an old-format count of 2^32 + 512 is no 512 points, 3e9 no
// negative count, and a tiny file that claims 2^31 - 1 spectra holds none of
// them. The dialogue keeps its reading of them.
TEST(CommandLine, CountsAreTheFilesOwn) {
  Folder dir;
  std::string words;
  for (int i = 0; i < 512; ++i) words += word(i);
  dir.write("wrap.spc", old_spc(1, 4294967808.0f, 1, 512, {}) + words);
  dir.write("below.spc", old_spc(1, 3e9f, 1, 2, {1, 2}));
  const std::string claims =
      NewMulti{.flags = 0xC4, .subs = {{.subnpts = 1, .xs = {1}, .ys = {1}}}, .fnsub = 0x7FFFFFFF}.file();
  dir.write("claims.spc", claims);
  const std::string beyond = " points: more than the 16777216 a spectrum may hold\n";
  Outcome r = run_program(dir, "", {"-o", "wrap.xy", "wrap.spc"});
  EXPECT_EQ(r.err, "spcconv: wrap.spc: 4294967808" + beyond);
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(dir.exists("wrap.xy"));
  r = run_program(dir, "", {"--info", "below.spc", "claims.spc"});
  EXPECT_EQ(r.err, "spcconv: below.spc: 3000000000" + beyond +
                       "spcconv: claims.spc: the header gives 2147483647 spectra: more than the file's 552 bytes "
                       "hold, at 32 bytes each at least\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.code, 1);
  // A stream's size is not known: its spectra are read to check their count.
  r = run_program(dir, claims, {"-f", "spc", "-o", "claims.xy", "-"}, {.as_pipe = true});
  EXPECT_EQ(r.err, "spcconv: standard input: end of file encountered [F6501]\n");
  EXPECT_EQ(r.code, 1);
  // The dialogue reads the old count as it always has: its low 32 bits.
  r = convert(dir, {"wrap.spc", 5, "wrap.xy", 2});
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string xy = dir.read("wrap.xy");
  EXPECT_EQ(std::count(xy.begin(), xy.end(), '\n'), 512);
}

// Outputs are written to a temporary file and put in place when complete: a
// signal at the first, a middle or the last write, a full disk, a failing
// close or a refusal leaves the old output byte for byte and no temporary file.
TEST(CommandLine, OutputIsNeverHalfWritten) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: signals sent at a chosen write, ulimit -f and a failing close need a library preloaded into a POSIX program";
  Folder dir;
  std::string xy;
  for (int i = 0; i < 109999; ++i) xy += std::to_string(99999 - i) + " 0.5\n";
  dir.write("IN.XY", xy);
  dir.write("OLD.Y", "old content");
  ::chmod(dir.file("OLD.Y").c_str(), 0640);
  const std::vector<std::string> before = files_in(dir);
  // 109999 ordinates of 17 bytes go out in 29 writes of 64 KiB.
  for (int at : {1, 15, 29}) {
    Outcome r = run_program(dir, "", {"-o", "OLD.Y", "IN.XY"}, {.terminate_at_write = at});
    EXPECT_EQ(r.code, 128 + SIGTERM) << "at write " << at << ": " << r.err;
    EXPECT_EQ(dir.read("OLD.Y"), "old content");
    EXPECT_EQ(files_in(dir), before) << "at write " << at;
  }
  Outcome full = run_program(dir, "", {"-o", "OLD.Y", "IN.XY"}, {.file_size_limit = 4096});
  EXPECT_EQ(full.err, "spcconv: OLD.Y: disk full [F6422]\n");
  EXPECT_EQ(full.code, 1);
  EXPECT_EQ(dir.read("OLD.Y"), "old content");
  EXPECT_EQ(files_in(dir), before);
  // A close that fails (a network file system writes out at close what it
  // had cached) is a failed write.
  Outcome closed = run_program(dir, "", {"-o", "OLD.Y", "IN.XY"}, {.environment = failing_close_of(".OLD.Y.spcconv-*")});
  EXPECT_EQ(closed.err, "spcconv: OLD.Y: write refused by the operating system (Input/output error)\n");
  EXPECT_EQ(closed.code, 1);
  EXPECT_EQ(dir.read("OLD.Y"), "old content");
  EXPECT_EQ(files_in(dir), before);
  // A complete output keeps the permissions of the file it replaces.
  ASSERT_EQ(run_program(dir, "", {"-o", "OLD.Y", "IN.XY"}).code, 0);
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("OLD.Y").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(CommandLine, ReadOnlyFolderKeepsItsFiles) {
  if (!can_switch_user()) GTEST_SKIP() << "SKIPPED: a read-only folder binds only an unprivileged user";
  Folder dir;
  open_to_all(dir);
  fs::create_directory(dir.file("ro"));
  dir.write("IN.XY", kPoint);
  dir.write("ro/OUT.Y", "old content");
  ::chmod(dir.file("ro/OUT.Y").c_str(), 0666);  // the folder refuses, not the file
  ::chmod(dir.file("IN.XY").c_str(), 0644);
  ::chmod(dir.file("ro").c_str(), 0555);
  Outcome r = run_program(dir, "", {"-o", "ro/OUT.Y", "IN.XY"}, {.unprivileged = true});
  EXPECT_EQ(r.err, "spcconv: ro/OUT.Y: cannot create a file in ro: Permission denied\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(dir.read("ro/OUT.Y"), "old content");
}

TEST(CommandLine, StandardInputAndOutputInAPipeline) {
  Folder dir;
  dir.write("IN.XY", kPoint);
  Outcome r = run_program(dir, kPoint, {"-f", "xy", "-t", "y", "-o", "-", "-"}, {.as_pipe = true});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, " 4000.000\r\n 4000.000\r\n    1\r\n   .5000000E+00\r\n");
  EXPECT_EQ(r.err, "");
  // SPC output to standard output is the file's bytes: the new format's
  // header, the subheader and one binary32 ordinate.
  Outcome spc = run_program(dir, "", {"-t", "spc", "-o", "-", "IN.XY"});
  EXPECT_EQ(spc.code, 0) << spc.err;
  EXPECT_EQ(spc.out.size(), 512u + 32u + 4u);
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"IN.XY"});
}

TEST(CommandLine, FolderForTheOutputs) {
  Folder dir;
  fs::create_directories(dir.file("in"));
  fs::create_directories(dir.file("out"));
  dir.write("in/a.xy", kPoint);
  dir.write("in/b.XY", kPoint);
  Outcome r = run_program(dir, "", {"-t", "y", "-d", "out", "in/a.xy", "in/b.XY"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "spcconv: 2 converted, 0 failed\n");
  EXPECT_TRUE(dir.exists("out/a.y"));
  EXPECT_TRUE(dir.exists("out/b.y"));
  EXPECT_FALSE(dir.exists("in/a.y"));
}

// On the command line a name is a path: the dialogue's device names are
// files. Windows takes CON, NUL, AUX, ... for its own devices, whatever the
// extension: there they are refused before anything is read or written.
TEST(CommandLine, DeviceNamesArePlainFiles) {
  Folder dir;
  dir.write("con.xy", kPoint);
  dir.write("in.xy", kPoint);
  const std::string input = program_on_windows() ? "in.xy" : "con.xy";
  for (const char* out : {"nul.y", "user.y", "aux.y", "line.y"}) {
    const bool device = program_on_windows() && (out[0] == 'n' || out[0] == 'a');
    Outcome r = run_program(dir, "", {"-o", out, input});
    EXPECT_EQ(r.code, device ? 2 : 0) << out << ": " << r.err;
    EXPECT_EQ(dir.read(out), device ? "" : " 4000.000\r\n 4000.000\r\n    1\r\n   .5000000E+00\r\n") << out;
    EXPECT_EQ(r.out + r.err, device ? "spcconv: '" + std::string(out) +
                                          "' is a device to the system, not a file (CON, PRN, AUX, COM1 to COM9, LPT1 "
                                          "to LPT9, with any extension; NUL alone is the null device)\n"
                                          "Try 'spcconv --help' for more.\n"
                                    : "");
  }
  if (program_on_windows()) {
    Outcome r = run_program(dir, "", {"-o", "out.y", "con.xy"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("'con.xy' is a device to the system"), std::string::npos) << r.err;
    r = run_program(dir, "", {"-t", "y", "-o", "NUL", "in.xy"});  // the null device itself
    EXPECT_EQ(r.code, 0) << r.err;
  }
}

// Where a folder's names are one file whatever their case (Windows), the
// output of -t that would be an existing file named in another case is
// refused, and the file is replaced only when named as it is stored.
TEST(CommandLine, NamesThatDifferOnlyInCase) {
  Folder dir;
  dir.write("PS.6XY", "4000 0.5\n");
  dir.write("PS.XY", "old");
  Outcome r = run_program(dir, "", {"-t", "xy", "PS.6XY"});
  if (program_on_windows()) {
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "spcconv: 'PS.xy' is the existing file 'PS.XY' (names that differ only in case are one file "
                     "here): it is replaced only when named as it is stored\nTry 'spcconv --help' for more.\n");
    EXPECT_EQ(dir.read("PS.XY"), "old");
    EXPECT_EQ(run_program(dir, "", {"-t", "xy", "-o", "ps.xy", "PS.6XY"}).code, 2);
    EXPECT_EQ(dir.read("PS.XY"), "old");
  } else {
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.read("PS.xy"), kPointLine);
    EXPECT_EQ(dir.read("PS.XY"), "old");
  }
  r = run_program(dir, "", {"-t", "xy", "-o", "PS.XY", "PS.6XY"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("PS.XY"), kPointLine);
}

// A name is UTF-8 on every system (on Windows through the wide calls), and
// Windows, whose shell leaves * and ? to the program, has them expanded.
TEST(CommandLine, NamesInUtf8AndWildcards) {
  Folder dir;
  dir.write("\xC3\xA9 \xC3\xBC.xy", kPoint);
  Outcome r = run_program(dir, "", {"-t", "csv", "\xC3\xA9 \xC3\xBC.xy"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("\xC3\xA9 \xC3\xBC.csv"), "x,y\n4000,0.5\n");
  r = run_program(dir, "", {"-t", "y", "*.xy"});
  if (program_on_windows()) {
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(dir.exists("\xC3\xA9 \xC3\xBC.y"));
  } else {
    EXPECT_EQ(r.err, "spcconv: *.xy: file not found [F6416]\n");
    EXPECT_EQ(r.code, 1);
  }
}

// An input is only read: its bytes and its time of change stay as they were.
TEST(CommandLine, InputsAreOpenedForReadingOnly) {
  if (!can_switch_user()) GTEST_SKIP() << "SKIPPED: a read-only input binds only an unprivileged user";
  Folder dir;
  open_to_all(dir);
  dir.write("IN.XY", kPoint);
  ::chmod(dir.file("IN.XY").c_str(), 0444);
  Outcome r = run_program(dir, "", {"-o", "OUT.Y", "IN.XY"}, {.unprivileged = true});
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST(CommandLine, HelpVersionAndTheirOutput) {
  Folder dir;
  Outcome r = run_program(dir, "", {"--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  for (const char* s : {"Usage: spcconv", "-o OUTPUT", "-t FORMAT", "-f FORMAT", "-m MEMO", "-d FOLDER", "--spectrum",
                        "--info", "answer k", "job file", "man spcconv"})
    EXPECT_NE(r.out.find(s), std::string::npos) << s;
  EXPECT_EQ(run_program(dir, "", {"-h"}).out, r.out);
  EXPECT_EQ(run_program(dir, "", {"--help", "--no-such-option"}).out, r.out);  // whatever follows
  r = run_program(dir, "", {"--version"});
  EXPECT_EQ(r.out, "spcconv " SPCCONV_VERSION "\n");
  EXPECT_EQ(r.code, 0);
  for (const char* option : {"--help", "--version"}) {
    Outcome full = run_program(dir, "", {option}, {.stdout_path = "/dev/full"});
    EXPECT_EQ(full.code, 1) << option;
    EXPECT_EQ(full.err, "spcconv: standard output: disk full\n") << option;
  }
}

TEST(CommandLine, ArgumentsWithoutOptionsStillAnswerTheDialogue) {
  Folder dir;
  dir.write("IN.XY", kPoint);
  Outcome r = run_program(dir, "k\nIN.XY\n2\n\n2\nn\n", {"OUT.XY", "-t"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("OUT.XY"), kPointLine);
}

// A terminal sees a progress line that each next one overwrites, and no
// trace of it once the run ends; a pipe sees none of it.
TEST(CommandLine, ProgressOnlyOnATerminal) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: a pseudo-terminal is POSIX's: a Windows console is another device, which Wine only imitates over one";
  Folder dir;
  dir.write("a.xy", kPoint);
  dir.write("b.xy", kPoint);
  TerminalRun t = run_on_terminal(dir, {}, {"-t", "y", "a.xy", "b.xy"});
  EXPECT_EQ(t.code, 0);
  EXPECT_NE(t.raw.find("[1/2] a.xy"), std::string::npos) << t.raw;
  EXPECT_NE(t.raw.find("[2/2] b.xy"), std::string::npos) << t.raw;
  while (!t.screen.empty() && t.screen.back().empty()) t.screen.pop_back();
  ASSERT_FALSE(t.screen.empty());
  EXPECT_EQ(t.screen.back(), "spcconv: 2 converted, 0 failed") << "the progress line is gone";
  Outcome piped = run_program(dir, "", {"-t", "y", "a.xy", "b.xy"});
  EXPECT_EQ(piped.err, "spcconv: 2 converted, 0 failed\n");
}

// Whole files of any size: a 20,000-point spectrum through every format.
TEST(CommandLine, LargeSpectrumConvertsWholeThroughEveryFormat) {
  Folder dir;
  std::string xy;
  for (int i = 0; i < 20000; ++i) xy += std::to_string(20000 - i) + " " + std::to_string(i % 13) + "\n";
  dir.write("LARGE.XY", xy);  // no output's name but in case (Windows's names are one file then)
  for (const char* format : {"y", "6xy", "spc", "xy"}) {
    std::string out = std::string("big.") + format;
    Outcome r = run_program(dir, "", {"-o", out, "LARGE.XY"});
    ASSERT_EQ(r.code, 0) << format << ": " << r.err;
    Outcome back = run_program(dir, "", {"-t", "xy", "-o", "back.xy", out});
    ASSERT_EQ(back.code, 0) << format << ": " << back.err;
    std::string text = dir.read("back.xy");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 20000) << format;
    EXPECT_EQ(text.substr(text.size() - 28), "     1.000    .5000000E+01\r\n") << format;
  }
  EXPECT_EQ(dir.read("big.y").substr(0, 29), "20000.000\r\n    1.000\r\n20000\r\n") << "the count fits its five columns";
  // A count of six digits widens its field, and the file reads back.
  std::string y = "1\n2\n123456\n";
  for (int i = 0; i < 123456; ++i) y += "0.5\n";
  dir.write("wide.y", y);
  ASSERT_EQ(run_program(dir, "", {"-o", "wide2.y", "wide.y"}).code, 0);
  EXPECT_EQ(dir.read("wide2.y").substr(0, 30), "    1.000\r\n    2.000\r\n123456\r\n");
  Outcome back = run_program(dir, "", {"-o", "wide3.csv", "wide2.y"});
  EXPECT_EQ(back.code, 0) << back.err;
}

// Memory grows with the points read, about 8 bytes a point beyond what any
// run holds: a million points cost well under twice that.
TEST(CommandLine, MemoryGrowsWithThePointsRead) {
  Folder dir;
  dir.write("ONE.XY", kPoint);
  const long baseline = run_program(dir, "", {"-o", "ONE.csv", "ONE.XY"}, {.measure_memory = true}).max_rss_kb;
  std::string xy;
  xy.reserve(20'000'000);
  for (int i = 0; i < 1'000'000; ++i) xy += std::to_string(i) + " 0.5\n";
  dir.write("BIG.XY", xy);
  Outcome r = run_program(dir, "", {"-o", "BIG.csv", "BIG.XY"}, {.measure_memory = true});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_LT(r.max_rss_kb - baseline, 2 * 8 * 1'000'000 / 1024) << "KiB beyond a run of one point";
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's own memory is more than the program's
  // Under an emulator the resident size is the emulator's, its own memory included.
  if (!runs_under_emulator()) {
    EXPECT_LT(baseline, 16 * 1024) << "KiB of a run of one point";
  }
#endif
}

// Memory follows the points a file holds, not what it claims or how many
// tables it has: 100,000 spectra of one point each into one SPC multifile,
// and a JCAMP-DX line without end is refused at its bound.
TEST(CommandLine, MemoryFollowsThePointsHeld) {
  Folder dir;
  std::string many;
  for (int i = 0; i < 100'000; ++i) many += "##TITLE=t\n##FIRSTX=1\n##LASTX=1\n##NPOINTS=1\n##XYDATA=(X++(Y..Y))\n1 5\n##END=\n";
  dir.write("many.jdx", many);
  Outcome r = run_program(dir, "", {"--spectrum", "all", "-o", "many.spc", "many.jdx"}, {.measure_memory = true});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("many.spc").size(), 512u + 100'000u * (32 + 4)) << "one multifile of them all";
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's own memory is more than the program's
  if (!runs_under_emulator()) {  // an emulator's resident size is its own
    EXPECT_LT(r.max_rss_kb, 100 * 1024) << "KiB for 100,000 spectra of one point";
    // 3 KB of repeat counts give 40 spectra of 2^24 points: the fifth is
    // beyond the points of a file, and the four before it are all there is
    // in memory (8 bytes a point).
    std::string dup;
    for (int i = 0; i < 40; ++i) dup += "##TITLE=t\n##FIRSTX=1\n##LASTX=2\n##XYDATA=(X++(Y..Y))\n0 5S6777216\n##END=\n";
    dir.write("dup.jdx", dup);
    r = run_program(dir, "", {"--spectrum", "all", "-o", "dup.spc", "dup.jdx"}, {.measure_memory = true});
    EXPECT_EQ(r.err, "spcconv: dup.jdx:29: more than the 67108864 points a file may hold in all its spectra "
                     "(67108864 before this table) in '0 5S6777216'\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_LT(r.max_rss_kb, 4 * 8 * (1 << 24) / 1024 + 64 * 1024) << "KiB";
  }
#endif
  // The line's text in the message is no matter here (its bytes are NUL or blanks).
  const std::string longer = ":1: a line longer than 1048576 bytes in '";
  r = run_program(dir, "", {"-f", "jcamp", "-o", "zero.xy", "/dev/zero"}, {.measure_memory = true});
  EXPECT_EQ(r.err.substr(0, 18 + longer.size()), "spcconv: /dev/zero" + longer);
  EXPECT_EQ(r.code, 1);
  EXPECT_LT(r.max_rss_kb, 64 * 1024) << "KiB";
  r = run_program(dir, "", {"-f", "jcamp", "-o", "blank.xy", "-"}, {.endless_stdin = ' ', .measure_memory = true});
  EXPECT_EQ(r.err.substr(0, 23 + longer.size()), "spcconv: standard input" + longer);
  EXPECT_EQ(r.code, 1);
  EXPECT_LT(r.max_rss_kb, 64 * 1024) << "KiB";
}

// An integer axis with a value missing is uneven, however long it is: the
// formats of an even axis refuse it, and JCAMP-DX and SPC keep every integer
// (the point written 2001 never comes back as 2000.4446 or 2000.5).
TEST(CommandLine, IntegerAxesWithGaps) {
  Folder dir;
  std::string one, two;
  for (int x = 400; x <= 4000; ++x) {
    const std::string line = std::to_string(x) + " " + std::to_string(x % 7) + "\n";
    if (x != 2000) one += line;
    if (x != 2000 && x != 2001) two += line;
  }
  dir.write("one.xy", one);
  dir.write("two.xy", two);
  for (const char* in : {"one.xy", "two.xy"}) {
    SCOPED_TRACE(in);
    EXPECT_NE(run_program(dir, "", {"--info", in}).out.find("axis: stored, uneven"), std::string::npos);
    EXPECT_EQ(run_program(dir, "", {"-o", "out.y", in}).code, 1);
    EXPECT_EQ(run_program(dir, "", {"--spc-format", "old", "-o", "old.spc", in}).code, 1);
    ASSERT_EQ(run_program(dir, "", {"-o", "out.jdx", in}).code, 0);
    EXPECT_NE(dir.read("out.jdx").find("##XYPOINTS=(XY..XY)"), std::string::npos);
    for (const char* out : {"out.jdx", "out.spc"}) {
      if (std::string(out) == "out.spc") {
        ASSERT_EQ(run_program(dir, "", {"-o", out, in}).code, 0);
      }
      ASSERT_EQ(run_program(dir, "", {"-o", "back.csv", out}).code, 0) << out;
      std::istringstream back(dir.read("back.csv"));
      std::istringstream given(dir.read(in));
      std::string line, x;
      std::getline(back, line);  // the header
      int bad = 0;
      while (std::getline(back, line) && std::getline(given, x, ' ')) {
        if (line.substr(0, line.find(',')) != x && ++bad <= 3) ADD_FAILURE() << out << ": " << line << " for " << x;
        std::getline(given, x);
      }
      EXPECT_FALSE(std::getline(given, x)) << out << ": fewer points";
    }
  }
}

// What a format cannot keep is refused with the reason, and nothing is written.
TEST(CommandLine, WhatAFormatCannotKeepIsRefused) {
  Folder dir;
  dir.write("uneven.xy", "100 1\n110 2\n130 3\n");
  dir.write("even.xy", hundred_points());
  Outcome r = run_program(dir, "", {"-o", "out.y", "uneven.xy"});
  EXPECT_EQ(r.err,
            "spcconv: uneven.xy: the Y format keeps only the first and last abscissa of an evenly spaced axis, and "
            "this axis is uneven (XY, csv, 6XY and SPC keep every abscissa)\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(dir.exists("out.y"));
  // An axis written by this program from an even one is even.
  ASSERT_EQ(run_program(dir, "", {"-o", "even.y", "even.xy"}).code, 0);
  ASSERT_EQ(run_program(dir, "", {"-o", "again.xy", "even.y"}).code, 0);
  EXPECT_EQ(run_program(dir, "", {"-o", "again.y", "again.xy"}).code, 0);
  // What the classic layouts show as asterisks, no reader takes back.
  dir.write("far.csv", "x,y\n1,1\n100000,2\n");
  r = run_program(dir, "", {"-o", "far.xy", "far.csv"});
  EXPECT_EQ(r.err, "spcconv: far.csv: an abscissa of point 2 does not fit the nine columns the XY layout gives it "
                   "(csv, JCAMP-DX and SPC keep it)\n");
  NewSpc f{.flags = 0, .fexp = -128, .fnpts = 2, .first = 1, .last = 2, .kind = NewSpc::F32};
  f.ys = {0.5, std::numeric_limits<double>::quiet_NaN()};
  dir.write("nan.spc", f.file());
  r = run_program(dir, "", {"-o", "nan.y", "nan.spc"});
  EXPECT_EQ(r.err, "spcconv: nan.spc: the ordinate of point 2 is not a finite number, which the Y layout shows as "
                   "asterisks (csv, JCAMP-DX and SPC keep it)\n");
  EXPECT_EQ(run_program(dir, "", {"-o", "nan.csv", "nan.spc"}).code, 0);
  EXPECT_EQ(dir.read("nan.csv").substr(dir.read("nan.csv").find('\n') + 1), "1,0.5\n2,nan\n");
  ASSERT_EQ(run_program(dir, "", {"-o", "back.spc", "nan.csv"}).code, 0) << "csv reads what it writes";
  EXPECT_EQ(dir.read("back.spc").substr(548, 4), f32(std::numeric_limits<float>::quiet_NaN()));
  r = run_program(dir, "", {"--spectrum", "2", "-o", "two.y", "even.xy"});
  EXPECT_EQ(r.err, "spcconv: even.xy: holds 1 spectrum: there is no spectrum 2\n");
  EXPECT_EQ(r.code, 1);
}

// Three decimals that show two neighbouring abscissae alike are noted.
TEST(CommandLine, AbscissaeShownAlikeAreNoted) {
  Folder dir;
  std::string y = "1\n1.001\n11\n";
  for (int i = 0; i < 11; ++i) y += "0.5\n";
  dir.write("fine.y", y);
  Outcome r = run_program(dir, "", {"-o", "fine.xy", "fine.y"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "spcconv: fine.xy: 9 neighbouring abscissae are shown alike with three decimals "
                   "(csv keeps every digit: -t csv)\n");
}

// --info prints what each file holds, key: value, on standard output; a file
// it cannot read is reported and the others are printed.
TEST(CommandLine, InfoTellsWhatEachFileHolds) {
  Folder dir;
  dir.write("a.xy", hundred_points());
  NewSpc f{.flags = 0x04, .fexp = -128, .fnpts = 2, .first = 10, .last = 20, .kind = NewSpc::F32};
  f.ys = {0.5, 1.5};
  dir.write("b.spc", f.file());
  Outcome r = run_program(dir, "", {"--info", "a.xy", "missing.spc", "b.spc"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "spcconv: missing.spc: file not found [F6416]\n");
  EXPECT_EQ(r.out,
            "file: a.xy\nformat: xy\nspectra: 1\npoints: 100\nfirst abscissa: 4000\nlast abscissa: 3010\n"
            "axis: even: one straight axis rounds to every stored abscissa as written\nx units: not stated (arbitrary)\ny units: not stated (arbitrary)\n\n"
            "file: b.spc\nformat: SPC 4Bh\nspectra: 1\npoints: 2\nfirst abscissa: 10\nlast abscissa: 20\n"
            "axis: even, as the file defines it (first and last abscissa, count)\nx units: wavenumber (cm-1), SPC code 1\n"
            "y units: arbitrary intensity, SPC code 0\nflags: 04h (several spectra)\n");
  Outcome full = run_program(dir, "", {"--info", "a.xy"}, {.stdout_path = "/dev/full"});
  EXPECT_EQ(full.code, 1);
  EXPECT_EQ(full.err, "spcconv: standard output: disk full [F6422]\n");
}

}  // namespace
}  // namespace spcconv_test
