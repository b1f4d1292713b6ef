/*
 * Holds the keyboard dialogue: start-up notices, the choice of mode, and a loop that asks for
 * names and formats and runs one conversion a pass. Answers are stored in the session, from which
 * the shared input and output steps take them, so each question must come before the step that
 * uses its answer. The spectrum and the names stay in the session from one pass to the next.
 */
#include "driver/conversion.h"
#include "driver/dialogue.h"
#include "recio/read.h"
#include "recio/write.h"

namespace driver {

using recio::kConsole;
using recio::Layout;

namespace {

constexpr Layout kLine("(A)");
constexpr Layout kLetter("(A1)");

// Takes the text by reference with a deduced type, so that answers, file names and the memo, which
// differ in length, share one reader.
void read_line(recio::Runtime& rt, auto& text) { recio::read_formatted(rt, kConsole, kLine, {text}); }

// The format menu; the carriage control takes the first blank of each line.
void menu(recio::Runtime& rt, std::string_view first) {
  // The slash before the closing parenthesis ends one more record, which leaves an empty line
  // below the menu.
  static constexpr Layout kMenu(
      "(A,/,\" 1= Y  (single column)\",/,\" 2= XY (two columns)\",/,\" 3= 6XY (6 columns)\",/,"
      "\" 4= JCAMP \",/,\" 5= SPC\",/)");
  recio::write_formatted(rt, kConsole, kMenu, {first});
}

// Runs before the capacity test, so the count it prints may be above the limit.
void summary(recio::Runtime& rt, const Session& s) {
  static constexpr Layout kSummary(
      "(\"   Number of Data Points = \",I6,/,\"   Highest wavenumber   = \",F10.2,\" cm-1\",/,"
      "\"   lowest wavenumber = \",F10.2,\" cm-1\")");
  recio::write_formatted(rt, kConsole, kSummary, {s.spectrum.NPTS, s.spectrum.XFIRST, s.spectrum.XLAST});
}

void ask_memo(recio::Runtime& rt, Session& s) {
  recio::write_free(rt, kConsole, {" Enter any memo you want saved with the spectrum"});
  recio::write_free(rt, kConsole, {" Up to 130 characters: "});
  read_line(rt, s.MEMO);
}

}  // namespace

void startup_notices(recio::Runtime& rt) {
  static constexpr Layout kLimit(
      "(/,\"  Type 5 input files are limited to\",I6,\" points.\",/,\"  No output is produced from larger files\",/)");
  static constexpr Layout kFirst(
      "(\"  Only the first\",I6,\" points are processed from input\",/,\"  files of types 1, 2 and 3.\",/)");
  recio::write_formatted(rt, kConsole, kLimit, {spectrum::kClassicCapacity});
  recio::write_formatted(rt, kConsole, kFirst, {spectrum::kClassicCapacity});
  recio::write_free(rt, kConsole, {" The program does not yet handle type 4 input files"});
  // With no items this writes an empty line.
  recio::write_free(rt, kConsole, {});
}

bool ask_mode(recio::Runtime& rt, Session& s) {
  for (;;) {
    recio::write_free(rt, kConsole, {" Is the input from keyboard (K) or data file (F) ?"});
    read_line(rt, s.ANS);
    recio::write_free(rt, kConsole, {"  ", s.ANS, " entered"});
    // ANS holds one character, so only the first letter decides: "file" counts as F. A blank or
    // any other letter repeats the question.
    char a = s.ANS[0];
    if (a == 'k' || a == 'K') return true;
    if (a == 'f' || a == 'F') return false;
  }
}

void run_interactive(recio::Runtime& rt, Session& s) {
  // The test stands at the end, so at least one conversion is always asked for.
  do {
    recio::write_free(rt, kConsole, {" enter input file name (with extension) :  "});
    read_line(rt, s.INFILE);
    menu(rt, " enter input file format ");
    recio::read_free(rt, kConsole, {s.ITYPIN});
    recio::write_free(rt, kConsole, {" enter output file name (with extension) :  "});
    read_line(rt, s.OUTFILE);
    menu(rt, " enter output file format ");
    recio::read_free(rt, kConsole, {s.ITYPOUT});

    // False means code 4: the summary and the output are skipped, but the question about another
    // conversion still follows. With a code outside 1 to 5 the result is true, and the summary
    // shows what the buffer already held, zeros on a first pass.
    if (input_step(rt, s)) {
      summary(rt, s);
      if (over_capacity(s)) {
        static constexpr Layout kCapacity("(\"   Number of Points exceeds array size \",I5,/,\"   No output created\")");
        recio::write_formatted(rt, kConsole, kCapacity, {spectrum::kClassicCapacity});
      } else {
        // The memo has to be in the session before output_step, which passes it to the SPC writer.
        // It is asked for only once the input has been read and found to fit.
        if (s.ITYPOUT == kSpc) ask_memo(rt, s);
        output_step(rt, s);
      }
    }
    recio::write_free(rt, kConsole, {" want to do another conversion ? (Y/n) : "});
    // Reads a single character into the same ANS that held the mode; any answer but Y or y ends
    // the loop.
    recio::read_formatted(rt, kConsole, kLetter, {s.ANS});
  } while (s.ANS[0] == 'Y' || s.ANS[0] == 'y');
}

}  // namespace driver
