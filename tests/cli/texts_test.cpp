// The texts of files and names where the command line shows them: on the
// terminal (messages and the progress line) and in --info, each on its one
// line and escaped; and the csv header, which keeps the axes' words from SPC
// to csv to SPC and can neither add a point nor run as a formula.
#include <gtest/gtest.h>

#include <string>

#include "tests/spc/spc_bytes.h"
#include "tests/support/conversion.h"
#include "tests/support/terminal.h"

namespace spcconv_test {
namespace {

// Two points on an even axis, the header's texts as given.
std::string spc_with(const SpcTexts& t) {
  NewSpc f{.fexp = -128, .fnpts = 2, .first = 10, .last = 20, .kind = NewSpc::F32};
  f.ys = {0.5, 1.5};
  return with_texts(f.file(), t);
}

TEST(ShownTexts, InfoPrintsEachValueOnOneLine) {
  Folder dir;
  dir.write("m.spc", spc_with({.memo = "ok\npoints: 999\n\x1B]0;PWNED\a",
                               .resolution = "4\tcm\x85",
                               .instrument = "caf\xE9\\",
                               .x_label = "cm\r\n-1",
                               .y_label = "abs\xC2\x9B"}));
  Outcome r = run_program(dir, "", {"--info", "m.spc"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "file: m.spc\nformat: SPC 4Bh\nspectra: 1\npoints: 2\nfirst abscissa: 10\nlast abscissa: 20\n"
            "axis: even, as the file defines it (first and last abscissa, count)\n"
            "x units: cm\\r\\n-1, SPC code 1\n"
            "y units: abs\\xC2\\x9B, SPC code 0\n"
            "title: ok\\npoints: 999\\n\\x1B]0;PWNED\\x07\n"
            "resolution: 4\\tcm\\x85\n"
            "instrument: caf\xC3\xA9\\\\\n"
            "flags: 20h (axis labels)\n");
}

// Standard input has one name in --info and in a conversion, in its lines
// and in its messages.
TEST(ShownTexts, StandardInputIsNamedAlike) {
  Folder dir;
  EXPECT_EQ(run_program(dir, "1 2\n3 4\n", {"--info", "-f", "xy", "-"}).out.substr(0, 21), "file: standard input\n");
  const std::string message = "spcconv: standard input:2: invalid real in '3 x' [F6103]\n";
  EXPECT_EQ(run_program(dir, "1 2\n3 x\n", {"--info", "-f", "xy", "-"}).err, message);
  EXPECT_EQ(run_program(dir, "1 2\n3 x\n", {"-f", "xy", "-t", "y", "-o", "out.y", "-"}).err, message);
}

TEST(ShownTexts, NamesAreEscapedInEveryMessage) {
  Folder dir;
  const std::string bad = "bad\nname\x1B[2J.xy";
  dir.write(bad, "1 2\n3 x\n");
  NewMulti two{.fnpts = 1, .first = 1, .last = 1, .subs = {{.subnpts = 1, .ys = {1}}, {.subnpts = 1, .ys = {2}}}};
  const std::string several = "two\r\x9B" "31m.spc";
  dir.write(several, two.file());
  dir.write("symbol.jdx", "##TITLE=t\r\n##XYDATA=(X++(\x1B]0;P\a..\x1B]0;P\a))\r\n1 2\r\n##END=\r\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string err;
    // Windows takes no control character in a file name (and the command
    // line it passes is UTF-16): the name, escaped, is refused.
    std::string on_windows{};
  } cases[] = {
      {"a failure at a line", {"-t", "y", bad}, "spcconv: bad\\nname\\x1B[2J.xy:2: invalid real in '3 x' [F6103]\n",
       "spcconv: bad\\nname\\x1B[2J.xy: invalid file name [F6412]\n"},
      {"a file that is not there", {"-t", "y", "gone\x1B]0;t\a.xy"}, "spcconv: gone\\x1B]0;t\\x07.xy: file not found [F6416]\n",
       "spcconv: gone\\x1B]0;t\\x07.xy: invalid file name [F6412]\n"},
      {"a table's symbol in a reason", {"-t", "xy", "symbol.jdx"},
       "spcconv: symbol.jdx:2: the table of \\x1B]0;P\\x07 on an even axis has no FIRSTX in "
       "'##XYDATA=(X++(\\x1B]0;P\\x07..\\x1B]0;P\\x07))'\n"},
      {"a note", {"-t", "xy", "-d", ".", several},
       "spcconv: two\\r\\x9B31m.spc: holds 2 spectra; the first is converted (--spectrum N takes spectrum N, "
       "--spectrum all takes every one)\n"
       "spcconv: ./two\\r\\x9B31m.xy: the units are not written: the XY format does not hold them (csv, "
       "JCAMP-DX and SPC do)\n",
       "spcconv: two\\r\xEF\xBF\xBD" "31m.spc: invalid file name [F6412]\n"},
      {"an input whose format cannot be told", {"-t", "y", "what\x1B.zzz"},
       "spcconv: what\\x1B.zzz: cannot tell its format from its extension: give -f FORMAT\n"},
      {"a usage error that quotes a name", {"-o", "what\x1B.zzz", "bad.xy"},
       "spcconv: cannot tell the format of 'what\\x1B.zzz' from its extension: give -t FORMAT\n"
       "Try 'spcconv --help' for more.\n"},
      {"a usage error that quotes an option", {"-\x1B[31m"},
       "spcconv: unknown option '-\\x1B[31m'\nTry 'spcconv --help' for more.\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run_program(dir, "", c.args).err, program_on_windows() && !c.on_windows.empty() ? c.on_windows : c.err)
        << c.what;
}

TEST(ShownTexts, TheProgressLineEscapesNames) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: a pseudo-terminal is POSIX's, and Windows takes no control character in a file name";
  Folder dir;
  dir.write("a.xy", kPoint);
  const std::string odd = "b\nc\x1B[31m.xy";
  dir.write(odd, kPoint);
  TerminalRun t = run_on_terminal(dir, {}, {"-t", "y", "a.xy", odd});
  EXPECT_EQ(t.code, 0);
  EXPECT_NE(t.raw.find("[2/2] b\\nc\\x1B[31m.xy"), std::string::npos) << t.raw;
  EXPECT_EQ(t.raw.find('\x1B'), std::string::npos) << "no terminal sequence of the name reaches the terminal";
  while (!t.screen.empty() && t.screen.back().empty()) t.screen.pop_back();
  ASSERT_FALSE(t.screen.empty());
  EXPECT_EQ(t.screen.back(), "spcconv: 2 converted, 0 failed") << "the progress line is blanked out whole";
}

// Axis labels that a csv reader or a spreadsheet would take for more than
// words: SPC -> csv -> SPC keeps them (control characters as blanks), adds
// no point, and the csv neutralises each formula in the way its reader undoes.
TEST(ShownTexts, CsvHeaderKeepsTheLabelsAndNothingMore) {
  struct Case {
    std::string x, y;          // the labels in the SPC file
    std::string header;        // the csv header
    std::string x_back, y_back;  // as --info shows the labels of the SPC file made from the csv (blanks at
                                 // either end of a unit's words are no part of it)
  } cases[] = {
      {"a\r\n999,888", "\"q\"\n", "\"a  999,888\",\"\"\"q\"\" \"", "a  999,888", "\"q\""},
      {"=1+2", "+SUM(A1)", "\"'=1+2\",\"'+SUM(A1)\"", "=1+2", "+SUM(A1)"},
      {"-log(R)", "@cmd", "\"'-log(R)\",\"'@cmd\"", "-log(R)", "@cmd"},
      {"'=x", "''@y", "\"''=x\",\"'''@y\"", "'=x", "''@y"},
      {"'x", "\t=x", "\"'x\",\" =x\"", "'x", "=x"},
  };
  for (const Case& c : cases) {
    Folder dir;
    dir.write("in.spc", spc_with({.x_label = c.x, .y_label = c.y}));
    ASSERT_EQ(run_program(dir, "", {"-o", "mid.csv", "in.spc"}).code, 0) << c.header;
    EXPECT_EQ(dir.read("mid.csv"), c.header + "\n10,0.5\n20,1.5\n");
    Outcome back = run_program(dir, "", {"-o", "out.spc", "mid.csv"});
    ASSERT_EQ(back.code, 0) << back.err;
    const std::string info = run_program(dir, "", {"--info", "out.spc"}).out;
    EXPECT_NE(info.find("\npoints: 2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nx units: " + c.x_back + ", SPC code 0\ny units: " + c.y_back + ", SPC code 0\n"), std::string::npos)
        << c.header << "\n" << info;
  }
}

}  // namespace
}  // namespace spcconv_test
