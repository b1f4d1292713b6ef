// A whole archive in one command: folders walked (-r) and mirrored beneath
// -d, a file whose format cannot be told failing alone, outputs that exist
// kept (-n), and the conversions on several threads (-j) giving what one
// thread gives, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <map>

#include "tests/spc/spc_bytes.h"
#include "tests/support/conversion.h"
#include "tests/support/terminal.h"

namespace spcconv_test {
namespace {

namespace fs = std::filesystem;

// Every file beneath the folder, by its path there, with its bytes.
std::map<std::string, std::string> tree_of(const Folder& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir.path()).string()] = slurp(e.path().string());
  return files;
}

void make_folders(const Folder& dir, std::initializer_list<const char*> folders) {
  for (const char* f : folders) fs::create_directories(dir.file(f));
}

// Three spectra on one axis, Z 10, 20, 30.
std::string three_spectra(float scale) {
  NewMulti m{.flags = 0x04,
             .fexp = 0x80,
             .fnpts = 3,
             .first = 100,
             .last = 300,
             .subs = {{.subexp = 0x80, .subnpts = 3, .z = 10, .kind = NewSpc::F32, .ys = {1 * scale, 2, 3}},
                      {.subexp = 0x80, .subnpts = 3, .z = 20, .kind = NewSpc::F32, .ys = {4, 5 * scale, 6}},
                      {.subexp = 0x80, .subnpts = 3, .z = 30, .kind = NewSpc::F32, .ys = {7, 8, 9 * scale}}}};
  return m.file();
}

TEST(Archives, AFileWhoseFormatCannotBeToldFailsAlone) {
  Folder dir;
  dir.write("a.xy", kPoint);
  dir.write("BRUKER1.ZZZ", kPoint);
  dir.write("c.xy", kPoint);
  make_folders(dir, {"out", "day1"});
  Outcome r = run_program(dir, "", {"-t", "csv", "-d", "out", "a.xy", "BRUKER1.ZZZ", "day1", "c.xy"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            "spcconv: BRUKER1.ZZZ: cannot tell its format from its extension: give -f FORMAT\n"
            "spcconv: day1: a folder: -r converts the files in it\n"
            "spcconv: 2 converted, 2 failed\n");
  EXPECT_EQ(dir.read("out/a.csv"), "x,y\n4000,0.5\n");
  EXPECT_EQ(dir.read("out/c.csv"), "x,y\n4000,0.5\n");

  // --info of many files tells those it can and names the one it cannot.
  r = run_program(dir, "", {"--info", "a.xy", "BRUKER1.ZZZ", "c.xy"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "spcconv: BRUKER1.ZZZ: cannot tell its format from its extension: give -f FORMAT\n");
  EXPECT_NE(r.out.find("file: a.xy\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("file: c.xy\n"), std::string::npos) << r.out;

  // A command line that is wrong as written still converts nothing.
  r = run_program(dir, "", {"-o", "x.txt", "a.xy"});
  EXPECT_EQ(r.code, 2);
}

TEST(Archives, RecursiveMirrorsTheTreeBeneathTheFolder) {
  Folder dir;
  make_folders(dir, {"tree/day1", "tree/day2/deeper", "tree/.cache", "out", "elsewhere"});
  dir.write("tree/day1/s.xy", kPoint);
  dir.write("tree/day2/s.xy", "100 1\n200 2\n");  // one name in two day folders
  dir.write("tree/day2/deeper/PS.XY", kPoint);    // an extension in any case
  dir.write("tree/day2/notes.txt", "not a spectrum\n");  // no input format: passed over
  dir.write("tree/day2/old.csv", "x,y\n1,2\n");   // the output's own format: passed over
  dir.write("tree/day2/.hidden.xy", kPoint);      // hidden: passed over
  dir.write("tree/.cache/c.xy", kPoint);          // in a hidden folder: passed over
  dir.write("elsewhere/e.xy", kPoint);
  // A link to a folder: not followed. (Wine shows a Unix link to a folder as
  // the folder itself; Windows's links are reparse points, which no test
  // here can make.)
  if (!program_on_windows()) fs::create_directory_symlink("../elsewhere", dir.file("tree/link"));
  fs::create_symlink("day1/s.xy", dir.file("tree/t.xy"));               // a link to a file: a file

  Outcome r = run_program(dir, "", {"-r", "-t", "csv", "-d", "out", "tree/"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "spcconv: 4 converted, 0 failed\n");
  std::map<std::string, std::string> outputs;
  for (const auto& [name, bytes] : tree_of(dir))
    if (name.starts_with("out/")) outputs[name] = bytes;
  const std::map<std::string, std::string> expected = {
      {"out/tree/day1/s.csv", "x,y\n4000,0.5\n"},
      {"out/tree/day2/s.csv", "x,y\n100,1\n200,2\n"},
      {"out/tree/day2/deeper/PS.csv", "x,y\n4000,0.5\n"},
      {"out/tree/t.csv", "x,y\n4000,0.5\n"},
  };
  EXPECT_EQ(outputs, expected);

  // Without -d each output lies beside its input; with -f only that format
  // is taken, and the order of the walk is the byte order of the paths.
  r = run_program(dir, "", {"-r", "-f", "xy", "-t", "y", "tree", "--info"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.find("file: tree/day1/s.xy\n"), 0u) << r.out;
  const std::size_t day2 = r.out.find("file: tree/day2/deeper/PS.XY\n"), t = r.out.find("file: tree/t.xy\n");
  EXPECT_LT(r.out.find("file: tree/day2/deeper/PS.XY\n"), r.out.find("file: tree/day2/s.xy\n"));
  EXPECT_LT(day2, t);
  r = run_program(dir, "", {"-r", "-t", "y", "tree"});
  EXPECT_EQ(r.code, 0) << r.err;
  for (const char* beside : {"tree/day1/s.y", "tree/day2/s.y", "tree/day2/deeper/PS.y", "tree/t.y"})
    EXPECT_TRUE(dir.exists(beside)) << beside;
  EXPECT_FALSE(dir.exists("tree/day2/.hidden.y"));
  EXPECT_FALSE(dir.exists("elsewhere/e.y"));

  // A folder named in UTF-8, given with the system's own separator at its
  // end, is mirrored by its name.
  const std::string utf8 = "donn\xc3\xa9" "es";
  make_folders(dir, {(utf8 + "/sub").c_str(), "out2"});
  dir.write(utf8 + "/sub/a.xy", kPoint);
  r = run_program(dir, "", {"-r", "-t", "csv", "-d", "out2", utf8 + (program_on_windows() ? "\\" : "/")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("out2/" + utf8 + "/sub/a.csv"), "x,y\n4000,0.5\n");
}

// A folder of the walk that cannot be read fails as an input does, and the
// rest of the tree is converted.
TEST(Archives, AFolderThatCannotBeReadFailsAlone) {
  if (!can_switch_user()) GTEST_SKIP() << "SKIPPED: a folder closed to its reader binds only an unprivileged user";
  Folder dir;
  make_folders(dir, {"tree/a", "tree/locked"});
  dir.write("tree/a/s.xy", kPoint);
  dir.write("tree/locked/t.xy", kPoint);
  for (const char* f : {"", "tree", "tree/a"}) ::chmod(dir.file(f).c_str(), 0777);
  ::chmod(dir.file("tree/locked").c_str(), 0);
  Outcome r = run_program(dir, "", {"-r", "-t", "csv", "tree"}, {.unprivileged = true});
  ::chmod(dir.file("tree/locked").c_str(), 0755);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            "spcconv: tree/locked: cannot read the folder: Permission denied\n"
            "spcconv: 1 converted, 1 failed\n");
  EXPECT_TRUE(dir.exists("tree/a/s.csv"));
}

TEST(Archives, OutputsThatStillCollideFailEachByItself) {
  Folder dir;
  make_folders(dir, {"tree/a"});
  dir.write("tree/a/x.jdx", "##TITLE=x\r\n##JCAMP-DX=4.24\r\n##XYPOINTS=(XY..XY)\r\n1, 2\r\n##END=\r\n");
  dir.write("tree/a/x.dx", "##TITLE=x\r\n##JCAMP-DX=4.24\r\n##XYPOINTS=(XY..XY)\r\n1, 2\r\n##END=\r\n");
  dir.write("tree/a/PS.SPC", old_spc(1, 3, 1.0f, 3.0f, {1, 2, 3}));
  dir.write("tree/a/PS.XY", kPoint);
  dir.write("tree/a/ok.xy", kPoint);
  Outcome r = run_program(dir, "", {"-r", "-t", "csv", "tree"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            "spcconv: tree/a/PS.SPC: 'tree/a/PS.SPC' and 'tree/a/PS.XY' would both be written to 'tree/a/PS.csv'\n"
            "spcconv: tree/a/PS.XY: 'tree/a/PS.SPC' and 'tree/a/PS.XY' would both be written to 'tree/a/PS.csv'\n"
            "spcconv: tree/a/x.dx: 'tree/a/x.dx' and 'tree/a/x.jdx' would both be written to 'tree/a/x.csv'\n"
            "spcconv: tree/a/x.jdx: 'tree/a/x.dx' and 'tree/a/x.jdx' would both be written to 'tree/a/x.csv'\n"
            "spcconv: 1 converted, 4 failed\n");
  EXPECT_TRUE(dir.exists("tree/a/ok.csv"));
  EXPECT_FALSE(dir.exists("tree/a/PS.csv"));
  EXPECT_FALSE(dir.exists("tree/a/x.csv"));

  // Named one by one, without -r, the same pair is a wrong command line.
  r = run_program(dir, "", {"-t", "csv", "tree/a/x.jdx", "tree/a/x.dx"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err,
            "spcconv: 'tree/a/x.jdx' and 'tree/a/x.dx' would both be written to 'tree/a/x.csv'\n"
            "Try 'spcconv --help' for more.\n");
}

TEST(Archives, NoClobberKeepsWhatExists) {
  Folder dir;
  dir.write("a.xy", kPoint);
  dir.write("b.xy", "100 1\n");
  dir.write("bad.xy", "1 x\n");
  dir.write("a.csv", "the old bytes");
  dir.write("map.spc", three_spectra(1));
  dir.write("map-2.csv", "kept too");
  ::chmod(dir.file("a.csv").c_str(), 0640);
  struct stat before {};
  ::stat(dir.file("a.csv").c_str(), &before);
  Outcome r = run_program(dir, "", {"-n", "-t", "csv", "a.xy", "b.xy", "bad.xy"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            "spcconv: a.csv: the file exists: it is left as it is (-n)\n"
            "spcconv: bad.xy:1: invalid real in '1 x' [F6103]\n"
            "spcconv: 1 converted, 1 skipped, 1 failed\n");
  EXPECT_EQ(dir.read("a.csv"), "the old bytes");
  EXPECT_EQ(dir.read("b.csv"), "x,y\n100,1\n");
  struct stat after {};
  ::stat(dir.file("a.csv").c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);

  // The numbered outputs of --spectrum all: those that exist are kept, the
  // others written.
  r = run_program(dir, "", {"-n", "--spectrum", "all", "-t", "csv", "map.spc"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err,
            "spcconv: map-2.csv: the file exists: it is left as it is (-n)\n"
            "spcconv: map-1.csv: the Z value is not written: the csv format does not hold it (SPC does)\n"
            "spcconv: map-3.csv: the Z value is not written: the csv format does not hold it (SPC does)\n");
  EXPECT_EQ(dir.read("map-2.csv"), "kept too");
  EXPECT_EQ(dir.read("map-1.csv"), "\"wavenumber (cm-1)\",\"arbitrary intensity\"\n100,1\n200,2\n300,3\n");
  EXPECT_TRUE(dir.exists("map-3.csv"));

  // Every output there: the input is skipped.
  r = run_program(dir, "", {"-n", "--spectrum", "all", "-t", "csv", "map.spc", "a.xy"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err,
            "spcconv: map-1.csv: the file exists: it is left as it is (-n)\n"
            "spcconv: map-2.csv: the file exists: it is left as it is (-n)\n"
            "spcconv: map-3.csv: the file exists: it is left as it is (-n)\n"
            "spcconv: a.csv: the file exists: it is left as it is (-n)\n"
            "spcconv: 0 converted, 2 skipped, 0 failed\n");

  // Standard output and devices are written to as they stand.
  r = run_program(dir, "", {"-n", "-t", "csv", "-o", "-", "a.xy"});
  EXPECT_EQ(r.out, "x,y\n4000,0.5\n");
  EXPECT_EQ(run_program(dir, "", {"-n", "-o", "/dev/null", "a.xy", "-t", "csv"}).code, 0);
}

// The same archive converted on one thread and on four: the same outputs,
// byte for byte, the same messages in the same order, the same exit status.
TEST(Archives, FourThreadsGiveWhatOneGives) {
  auto archive = [](const Folder& dir) {
    make_folders(dir, {"data/a", "data/b", "out"});
    for (int i = 0; i < 24; ++i) {
      const std::string n = std::to_string(i);
      const char* day = i % 2 ? "data/a/" : "data/b/";
      dir.write(day + ("m" + n + ".spc"), three_spectra(static_cast<float>(i + 1)));
      dir.write(day + ("p" + n + ".xy"), n + " 0.5\n" + std::to_string(i + 1) + " 0.25\n");
      if (i % 5 == 0) dir.write(day + ("bad" + n + ".xy"), "1 2\n3 x\n");
      if (i % 7 == 0) dir.write(day + ("cut" + n + ".spc"), old_spc(1, 1000.0f, 1.0f, 2.0f, {1, 2, 3}));
    }
    dir.write("data/a/m3.jdx", "##TITLE=m3\r\n##JCAMP-DX=4.24\r\n##XYPOINTS=(XY..XY)\r\n1, 2\r\n##END=\r\n");
  };
  Folder one, four;
  archive(one);
  archive(four);
  const std::vector<std::string> args = {"-r", "--spectrum", "all", "-t", "csv", "-d", "out", "data"};
  std::vector<std::string> threaded = args;
  threaded.insert(threaded.begin(), {"-j", "4"});
  const Outcome a = run_program(one, "", args), b = run_program(four, "", threaded);
  EXPECT_EQ(a.code, 1);
  EXPECT_EQ(b.code, a.code);
  EXPECT_EQ(b.out, a.out);
  EXPECT_EQ(b.err, a.err);
  EXPECT_NE(a.err.find("spcconv: data/a/m3.jdx: 'data/a/m3.jdx' and 'data/a/m3.spc' would both be written to "
                       "'out/data/a/m3.csv'\n"),
            std::string::npos)
      << a.err;
  EXPECT_NE(a.err.find("spcconv: 47 converted, 11 failed\n"), std::string::npos) << a.err;
  const std::map<std::string, std::string> outputs = tree_of(one);
  EXPECT_EQ(tree_of(four), outputs);
  EXPECT_EQ(outputs.count("out/data/b/m0-3.csv"), 1u);
}

// The progress line of several threads: each input's turn, in order, and a
// screen with the messages and the summary alone at the end.
TEST(Archives, TheProgressLineOfThreadsNamesEachTurnInOrder) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: a pseudo-terminal is POSIX's: a Windows console is another device, which Wine only imitates over one";
  Folder dir;
  std::vector<std::string> args = {"-j", "3", "-t", "y"};
  for (int i = 0; i < 9; ++i) {
    dir.write("in" + std::to_string(i) + ".xy", i == 4 ? "1 x\n" : kPoint);
    args.push_back("in" + std::to_string(i) + ".xy");
  }
  TerminalRun t = run_on_terminal(dir, {}, args);
  EXPECT_EQ(t.code, 1);
  std::size_t at = 0;
  for (int i = 0; i < 9; ++i) {
    const std::string shown = "[" + std::to_string(i + 1) + "/9] in" + std::to_string(i) + ".xy";
    const std::size_t found = t.raw.find(shown, at);
    EXPECT_NE(found, std::string::npos) << shown << " in " << t.raw;
    if (found != std::string::npos) at = found;
  }
  while (!t.screen.empty() && t.screen.back().empty()) t.screen.pop_back();
  ASSERT_GE(t.screen.size(), 2u);
  EXPECT_EQ(t.screen[t.screen.size() - 2], "spcconv: in4.xy:1: invalid real in '1 x' [F6103]");
  EXPECT_EQ(t.screen.back(), "spcconv: 8 converted, 1 failed") << "the progress line is gone";
}

// A signal that ends a run of several threads, at a write of one of them:
// no temporary file of any thread is left, and each output is whole or not
// there.
TEST(Archives, ASignalEndsARunOfThreadsAndLeavesNoTemporaryFile) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: signals are POSIX's (Windows has the console's events, which no test here can send)";
  Folder dir;
  std::string xy;
  for (int i = 0; i < 20000; ++i) xy += std::to_string(40000 - i) + " " + std::to_string(i % 97) + "\n";
  for (int i = 0; i < 16; ++i) dir.write("in" + std::to_string(i) + ".xy", xy);
  fs::create_directory(dir.file("whole"));
  for (int i = 0; i < 16; ++i) fs::copy_file(dir.file("in" + std::to_string(i) + ".xy"), dir.file("whole/in" + std::to_string(i) + ".xy"));
  ASSERT_EQ(run_program(dir, "", {"-t", "y", "-d", "whole", "in0.xy"}).code, 0);
  const std::string complete = dir.read("whole/in0.y");
  std::vector<std::string> args = {"-j", "4", "-t", "y"};
  for (int i = 0; i < 16; ++i) args.push_back("in" + std::to_string(i) + ".xy");
  for (int sig : {SIGTERM, SIGINT}) {
    Outcome r = run_program(dir, "", args, {.terminate_at_write = 20, .terminating_signal = sig});
    EXPECT_EQ(r.code, 128 + sig) << r.err;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      EXPECT_EQ(name.find(".spcconv-"), std::string::npos) << name << " is left";
      if (e.path().extension() == ".y" && e.path().parent_path() == fs::path(dir.path())) {
        EXPECT_EQ(slurp(e.path().string()), complete) << name;
      }
    }
    for (int i = 0; i < 16; ++i) fs::remove(dir.file("in" + std::to_string(i) + ".y"));
  }
}

// --wide: the spectra of one file as one table, the abscissae they share in
// the first column, a column a spectrum headed by its Z value; refused,
// naming the spectra, for spectra whose abscissae differ in any bit.
TEST(Archives, WideTableOfAMultifileAndItsRefusal) {
  Folder dir;
  dir.write("map.spc", three_spectra(1));
  // X-Y pairs of their own: the second spectrum's second abscissa one step
  // of binary32 beyond the first's.
  auto xyxy = [](float second) {
    return NewMulti{.flags = 0xC4,
                    .fexp = 0x80,
                    .subs = {{.subexp = 0x80, .subnpts = 2, .z = 1, .xs = {1, 2}, .kind = NewSpc::F32, .ys = {5, 6}},
                             {.subexp = 0x80, .subnpts = 2, .z = 2, .xs = {1, second}, .kind = NewSpc::F32, .ys = {7, 8}}}}
        .file();
  };
  dir.write("pairs.spc", xyxy(2));
  dir.write("apart.spc", xyxy(std::nextafter(2.0f, 3.0f)));
  dir.write("short.spc", NewMulti{.flags = 0xC4,
                                  .fexp = 0x80,
                                  .subs = {{.subexp = 0x80, .subnpts = 2, .z = 1, .xs = {1, 2}, .kind = NewSpc::F32, .ys = {5, 6}},
                                           {.subexp = 0x80, .subnpts = 1, .z = 2, .xs = {1}, .kind = NewSpc::F32, .ys = {7}}}}
                             .file());
  Outcome r = run_program(dir, "", {"--spectrum", "all", "--wide", "-t", "csv", "map.spc", "pairs.spc", "apart.spc", "short.spc"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(dir.read("map.csv"),
            "\"wavenumber (cm-1)\",\"Z = 10\",\"Z = 20\",\"Z = 30\"\n"
            "100,1,4,7\n"
            "200,2,5,8\n"
            "300,3,6,9\n");
  EXPECT_EQ(dir.read("pairs.csv"), "\"wavenumber (cm-1)\",\"Z = 1\",\"Z = 2\"\n1,5,7\n2,6,8\n");
  EXPECT_EQ(r.err,
            "spcconv: apart.spc: spectrum 2 (Z = 2) does not share the abscissae of spectrum 1: its point 2 is at "
            "2.0000002, not 2 (--wide puts spectra of one axis in one table; without it csv gets one file a spectrum)\n"
            "spcconv: short.spc: spectrum 2 (Z = 2) has 1 point and spectrum 1 2: they do not share their abscissae "
            "(--wide puts spectra of one axis in one table; without it csv gets one file a spectrum)\n"
            "spcconv: 2 converted, 2 failed\n");
  EXPECT_FALSE(dir.exists("apart.csv"));
  EXPECT_FALSE(dir.exists("apart-1.csv"));

  // To standard output too: one table is one file.
  r = run_program(dir, "", {"--spectrum", "all", "--wide", "-t", "csv", "-o", "-", "pairs.spc"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, dir.read("pairs.csv"));
}

}  // namespace
}  // namespace spcconv_test
