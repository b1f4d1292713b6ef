// The interactive dialogue end to end: the real binary with redirected
// standard input, exact console bytes, files and exit codes.
#include <gtest/gtest.h>

#include "tests/support/conversion.h"
#include "tests/support/program.h"
#include "tests/support/transcript.h"

namespace spcconv_test {
namespace {

const char* kThreePoints = "4000 1\n3999.5 -1.25\n3000 0.5\n";
const char* kThreeLines =
    "  4000.000    .1000000E+01\r\n  3999.500   -.1250000E+01\r\n  3000.000    .5000000E+00\r\n";

TEST(Dialogue, XyToXyWholePipedRun) {
  Folder dir;
  dir.write("SAMPLE.XY", kThreePoints);
  Outcome r = run_program(dir, "k\nSAMPLE.XY\n2\nOUT.XY\n2\nn\n");
  EXPECT_EQ(r.out, one_conversion(summary("     3", "   4000.00", "   3000.00")));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(dir.read("OUT.XY"), kThreeLines);
}

TEST(Dialogue, ModeQuestionRefusesAllButKAndF) {
  Folder dir;
  // A blank before the letter, an empty line and x are refused; Keyboard counts as K.
  Outcome r = run_program(dir, " k\n\nx\nKeyboard\nA.XY\n7\nB.XY\n0\nN\n");
  std::string asked = "\r\n Is the input from keyboard (K) or data file (F) ?";
  EXPECT_EQ(r.out, kNotices + asked + "\r\n    entered" + asked + "\r\n    entered" + asked + "\r\n  x entered" + asked +
                       "\r\n  K entered" + questions() + summary("     0", "       .00", "       .00") + kRepeat + kEnd);
  EXPECT_EQ(r.code, 0);
  EXPECT_FALSE(dir.exists("A.XY"));  // code 7 opens nothing
  EXPECT_FALSE(dir.exists("B.XY"));  // output code 0 writes nothing
}

TEST(Dialogue, InputCodeFourSkipsTheConversion) {
  Folder dir;
  Outcome r = run_program(dir, "k\nIN.JDX\n4\nOUT.XY\n2\nn\n");
  EXPECT_EQ(r.out, one_conversion("\r\n option not available"));
  EXPECT_FALSE(dir.exists("IN.JDX"));
  EXPECT_FALSE(dir.exists("OUT.XY"));
}

TEST(Dialogue, OutputCodeFourReportsOnlyTheOutput) {
  Folder dir;
  dir.write("IN.XY", kThreePoints);
  Outcome r = run_program(dir, "k\nIN.XY\n2\nOUT.JDX\n4\nn\n");
  EXPECT_EQ(r.out, one_conversion(summary("     3", "   4000.00", "   3000.00") + "\r\n option not available"));
  EXPECT_FALSE(dir.exists("OUT.JDX"));
}

TEST(Dialogue, UnknownInputCodeWritesTheBufferAgain) {
  Folder dir;
  dir.write("IN.XY", kThreePoints);
  dir.write("OLD.XY", "keep me\r\n");
  // First conversion: code 7 before anything was read writes an empty file;
  // an existing output file that is not written keeps its content.
  Outcome r = run_program(dir, "k\nIN.XY\n7\nNEW.XY\n2\ny\nIN.XY\n2\nA.XY\n2\nYes\nIN.XY\n9\nB.XY\n2\nY\nX\n-3\nOLD.XY\n6\nn\n");
  std::string zero = summary("     0", "       .00", "       .00");
  std::string three = summary("     3", "   4000.00", "   3000.00");
  EXPECT_EQ(r.out, kNotices + mode('k') + questions() + zero + kRepeat + questions() + three + kRepeat + questions() +
                       three + kRepeat + questions() + three + kRepeat + kEnd);
  EXPECT_EQ(dir.read("NEW.XY"), "");
  EXPECT_EQ(dir.read("A.XY"), kThreeLines);
  EXPECT_EQ(dir.read("B.XY"), kThreeLines);
  EXPECT_EQ(dir.read("OLD.XY"), "keep me\r\n");
}

TEST(Dialogue, SecondShorterFileKeepsOldElementsBeyondItsPoints) {
  Folder dir;
  dir.write("LONG.XY", "1 10\n2 20\n3 30\n4 40\n5 50\n");
  // Three pairs and a lone abscissa: the fourth point's ordinate is the old 40.
  dir.write("SHORT.6XY", "7 70 8 80 9 90\n6\n");
  Outcome r = run_program(dir, "k\nLONG.XY\n2\nA.XY\n2\ny\nSHORT.6XY\n3\nB.XY\n2\nn\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(dir.read("B.XY"),
            "     7.000    .7000000E+02\r\n     8.000    .8000000E+02\r\n     9.000    .9000000E+02\r\n"
            "     6.000    .4000000E+02\r\n");
}

TEST(Dialogue, MissingInputIsAnErrorAndCreatesNothing) {
  const std::string not_found = "\r\nrun-time error F6416: OPEN(NONE)\r\n- file not found\r\n";
  const std::string asked = kNotices + mode('k') + questions();
  struct Case {
    std::string stdin_text;
    std::string err;
    std::string out;
  } cases[] = {
      {"k\n" + answers({"NONE", 1, "OUT", 2}), not_found, asked + "\r\n"},
      {"k\n" + answers({"NONE", 2, "OUT", 5}), not_found, asked + "\r\n"},
      {"k\n" + answers({"NONE", 3, "OUT", 1}), not_found, asked + "\r\n"},
      {"k\n" + answers({"NONE", 5, "OUT", 2}), "", asked + "\r\nERROR OPENING SPECTRA-CALC FILE IN RSPC77\r\n\r\n"},
      {"f\nNONE\n", not_found, kNotices + mode('f') + "\r\n enter input file name :  \r\n"},
  };
  for (const Case& c : cases) {
    Folder dir;
    dir.write("OUT", "earlier bytes");
    Outcome r = run_program(dir, c.stdin_text);
    EXPECT_EQ(r.err, c.err) << c.stdin_text;
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, c.out) << c.stdin_text;
    EXPECT_FALSE(dir.exists("NONE")) << c.stdin_text;
    EXPECT_EQ(dir.read("OUT"), "earlier bytes");
  }
  // A folder of the path that does not exist is reported as such.
  Folder dir;
  EXPECT_EQ(convert(dir, {"NODIR/IN.XY", 2, "OUT", 2}).err,
            error_report(6416, "OPEN", "NODIR/IN.XY", "path or drive not found"));
}

TEST(Dialogue, BlankLineBeforeACodeIsSkipped) {
  Folder dir;
  dir.write("IN.XY", kThreePoints);
  Outcome r = run_program(dir, "k\nIN.XY\n\n   \n2\nOUT.XY\n2\n\n");
  EXPECT_EQ(r.out, one_conversion(summary("     3", "   4000.00", "   3000.00")));
  EXPECT_EQ(dir.read("OUT.XY"), kThreeLines);
}

TEST(Dialogue, BlankNamesComeFromTheCommandLineThenFromAPrompt) {
  Folder dir;
  dir.write("DATA.XY", kThreePoints);
  // Leading blanks are removed; the first empty name takes the argument, the
  // next ones prompt with their unit number.
  dir.write("SECOND.XY", "");
  Outcome r = run_program(dir, "k\n   DATA.XY\n2\n\n2\ny\n\n2\n\n2\nSECOND.XY\n  \nTHIRD.XY\nn\n", {"FIRST.XY"});
  std::string prompt = "\r\nFile name missing or blank - please enter file name\r\nUNIT ";
  EXPECT_EQ(r.out, kNotices + mode('k') + questions() + summary("     3", "   4000.00", "   3000.00") + kRepeat +
                       questions() + prompt + "5? " + summary("     0", "   4000.00", "   4000.00") + prompt + "6? " +
                       prompt + "6? " + kRepeat + kEnd);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("FIRST.XY"), kThreeLines);
  EXPECT_EQ(dir.read("SECOND.XY"), "");
  EXPECT_EQ(dir.read("THIRD.XY"), "");
}

// Answers that the console reads cannot take: each is a fatal report naming
// the console (or the open that waited for a name), and nothing is created.
TEST(Dialogue, FatalAnswers) {
  const std::string eof = "end of file encountered";
  struct Case {
    const char* what;
    std::string typed;
    std::string err;
  } cases[] = {
      {"input ends at a question", "k\nA.XY\n", error_report(6501, "READ", "CON", eof)},
      {"a Ctrl-Z line", "k\nA.XY\n\x1a\n2\n", error_report(6501, "READ", "CON", eof)},
      {"a code that is not an integer", "k\nA.XY\n2.0\n", error_report(6101, "READ", "CON", "invalid integer")},
      {"a quoted code", "k\nA.XY\n'2'\n",
       error_report(6504, "READ", "CON", "quoted text or parenthesised pair given for a number")},
      {"a quote that input ends inside", "k\nA.XY\n'2\n", error_report(6501, "READ", "CON", eof)},
      {"input ends while a name is asked for", "k\n\n2\nOUT.XY\n2\n", error_report(6501, "OPEN", "", eof)},
  };
  for (const Case& c : cases) {
    Folder dir;
    Outcome r = run_program(dir, c.typed);
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.code, 1) << c.what;
    EXPECT_FALSE(dir.exists("A.XY")) << c.what;
  }
  // What the screen shows when input ends at the first code question.
  Folder dir;
  EXPECT_EQ(run_program(dir, "k\nA.XY\n").out,
            kNotices + mode('k') + "\r\n enter input file name (with extension) :  " + menu("input") + "\r\n");
}

}  // namespace
}  // namespace spcconv_test
