// The command line for scripts: conversions without a dialogue, formats from
// options or extensions, several inputs, and every error with its exit code.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/spc/spc_bytes.h"
#include "tests/support/conversion.h"

namespace spcconv_test {
namespace {

TEST(CommandLine, SeveralInputsAreWrittenBesideThemselves) {
  Folder dir;
  std::filesystem::create_directories(dir.file("data"));
  dir.write("data/a.xy", kPoint);
  dir.write("data/B.XY", "100 2\n");
  dir.write("noext", "1 1\n");
  // Format names and extensions are taken in either case, but the extension of the output is
  // always lower case here: B.XY becomes B.y.
  Outcome r = run_program(dir, "", {"-t", "Y", "data/a.xy", "data/B.XY"});
  EXPECT_EQ(r.code, 0) << r.err;
  // Joined so that one check shows both streams to be empty: a good conversion is silent.
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(dir.read("data/a.y"), " 4000.000\r\n 4000.000\r\n    1\r\n   .5000000E+00\r\n");
  EXPECT_EQ(dir.read("data/B.y"), "  100.000\r\n  100.000\r\n    1\r\n   .2000000E+01\r\n");
  // A format code works as well as its name; -f gives the input format.
  r = run_program(dir, "", {"-f", "xy", "-t", "1", "noext"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(dir.exists("noext.y"));
  // Names that start with a dash follow --.
  dir.write("-dash.xy", kPoint);
  r = run_program(dir, "", {"-o", "dash.xy", "--", "-dash.xy"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("dash.xy"), kPointLine);
}

TEST(CommandLine, WrongCommandLinesChangeNothing) {
  // The message is given without the program's name in front and the help hint behind, which the
  // loop adds to each.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-t", "xy", "IN.dat"}, "cannot tell the format of 'IN.dat' from its extension: give -f FORMAT"},
      {{"-o", "OUT.txt", "IN.XY"}, "cannot tell the format of 'OUT.txt' from its extension: give -t FORMAT"},
      {{"-o", "IN.XY", "IN.XY"}, "'IN.XY' is the input itself: it would be overwritten"},
      {{"-t", "XY", "low.xy"}, "'low.xy' is the input itself: it would be overwritten"},
      {{"-t", "jcamp", "IN.XY"}, "unknown format 'jcamp' (give y, xy, 6xy or spc, or 1, 2, 3 or 5)"},
      {{"-t", "4", "IN.XY"}, "unknown format '4' (give y, xy, 6xy or spc, or 1, 2, 3 or 5)"},
      {{"-x", "IN.XY"}, "unknown option '-x'"},
      {{"-o"}, "option -o needs a value"},
      {{"-o", "OUT.XY"}, "no input file given"},
      {{"-f", "xy", "IN.XY"}, "give -o OUTPUT or -t FORMAT"},
      {{"-o", "OUT.XY", "IN.XY", "IN.XY"}, "-o takes one input, 2 are given"},
      {{"-o", " ", "IN.XY"}, "cannot tell the format of ' ' from its extension: give -t FORMAT"},
      {{"-t", "spc", "OK.XY", "IN.dat"}, "cannot tell the format of 'IN.dat' from its extension: give -f FORMAT"},
  };
  // Every case gets a new folder with the same three inputs, so no case can see what another left
  // behind. In the low.xy case the lower-case extension made from XY leads back to the input. In
  // the last case OK.XY could be converted, but all the inputs are checked before the first one
  // is.
  for (const Case& c : cases) {
    Folder dir;
    dir.write("IN.XY", kPoint);
    dir.write("OK.XY", kPoint);
    dir.write("low.xy", kPoint);
    Outcome r = run_program(dir, "", c.args);
    EXPECT_EQ(r.err, "spcconv: " + c.message + "\nTry 'spcconv --help' for more.\n") << c.args[0];
    EXPECT_EQ(r.out, "");
    // A wrong command line ends with 2, while a conversion that fails ends with 1.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(dir.read("IN.XY"), kPoint);
    // Three entries are the three inputs, so not even an empty output was created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3) << "nothing is written";
  }
}

TEST(CommandLine, FailuresReportOnStandardErrorAndEndTheRun) {
  Folder dir;
  dir.write("A.XY", kPoint);
  dir.write("UV.spc", std::string("\xD0\xCF\x11\xE0", 4) + std::string(600, '\0'));
  // The header announces 20000 points and as many four-byte values follow, so the limit of 16384
  // is what stops this file.
  dir.write("BIG.spc", old_spc(1, 20000.0f, 1.0f, 2.0f, {}) + std::string(4 * 20000, '\0'));
  dir.write("ZERO.xy", "1 0\n");
  dir.write("BAD.xy", "1 x\n");
  // The cases share one folder and must stay in this order: the second reads A.spc, which the
  // first one writes. The first also shows that the run ends at the missing file, since ZERO.xy
  // would have added a report of its own.
  struct Case {
    std::vector<std::string> args;
    std::string err;
    int code;
  } cases[] = {
      {{"-t", "spc", "A.XY", "NONE.XY", "ZERO.xy"}, error_report(6416, "OPEN", "NONE.XY", "file not found"), 1},
      {{"-t", "xy", "A.spc", "UV.spc"}, "UNKNOWN SPC FILE VERSION IN RSPC77\r\n", 1},
      {{"-o", "BIG.xy", "BIG.spc"}, "  File BIG.spc     : Number of Points exceeds array size 16384\r\nNo output created\r\n", 1},
      {{"-o", "ZERO.spc", "ZERO.xy"}, "NO VALUE GT ZERO\r\n", 1},
      {{"-o", "BAD.spc", "BAD.xy"}, error_report(6103, "READ", "BAD.xy", "invalid real"), 1},
  };
  for (const Case& c : cases) {
    Outcome r = run_program(dir, "", c.args);
    // Naming the case by its third argument needs at least three arguments in every case.
    EXPECT_EQ(r.err, c.err) << c.args[2];
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.code, c.code);
  }
  // The first run converted A.XY before it met the missing input, and nothing after it.
  EXPECT_EQ(dir.read("A.spc").size(), 260u);
  // Written by the second run before it came to UV.spc. The point comes back unchanged after its
  // way through SPC.
  EXPECT_EQ(dir.read("A.xy"), kPointLine);
  EXPECT_FALSE(dir.exists("NONE.XY"));
  EXPECT_FALSE(dir.exists("BIG.xy"));
  EXPECT_EQ(dir.read("ZERO.spc"), "");
}

TEST(CommandLine, HelpAndVersion) {
  Folder dir;
  Outcome r = run_program(dir, "", {"--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  // Looks for the parts a user needs and not for the whole text, so the wording in between can
  // change freely.
  for (const char* s : {"Usage: spcconv", "-o OUTPUT", "-t FORMAT", "-f FORMAT", "-m MEMO", "y, xy, 6xy or spc",
                        "answer k", "job file", "man spcconv"})
    EXPECT_NE(r.out.find(s), std::string::npos) << s;
  r = run_program(dir, "", {"--version"});
  // The strings are joined when the test is compiled, so SPCCONV_VERSION must be a string literal.
  EXPECT_EQ(r.out, "spcconv " SPCCONV_VERSION "\n");
  EXPECT_EQ(r.code, 0);
}

TEST(CommandLine, ArgumentsWithoutOptionsStillAnswerTheDialogue) {
  Folder dir;
  dir.write("IN.XY", kPoint);
  // The first argument is no option, so the dialogue runs. The empty line answers the question for
  // the output name, and OUT.XY is taken from the arguments. The -t after it is not read as an
  // option, or it would be refused for lack of a value.
  Outcome r = run_program(dir, "k\nIN.XY\n2\n\n2\nn\n", {"OUT.XY", "-t"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("OUT.XY"), kPointLine);
}

}  // namespace
}  // namespace spcconv_test
