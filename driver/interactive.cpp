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

void read_line(auto& text) { recio::read_formatted(kConsole, kLine, {text}); }

// The format menu; the carriage control takes the first blank of each line.
void menu(std::string_view first) {
  static constexpr Layout kMenu(
      "(A,/,\" 1= Y  (single column)\",/,\" 2= XY (two columns)\",/,\" 3= 6XY (6 columns)\",/,"
      "\" 4= JCAMP \",/,\" 5= SPC\",/)");
  recio::write_formatted(kConsole, kMenu, {first});
}

void summary(const Session& s) {
  static constexpr Layout kSummary(
      "(\"   Number of Data Points = \",I6,/,\"   Highest wavenumber   = \",F10.2,\" cm-1\",/,"
      "\"   lowest wavenumber = \",F10.2,\" cm-1\")");
  recio::write_formatted(kConsole, kSummary, {s.spectrum.NPTS, s.spectrum.XFIRST, s.spectrum.XLAST});
}

void ask_memo(Session& s) {
  recio::write_free(kConsole, {" Enter any memo you want saved with the spectrum"});
  recio::write_free(kConsole, {" Up to 130 characters: "});
  read_line(s.MEMO);
}

}  // namespace

void startup_notices() {
  static constexpr Layout kLimit(
      "(/,\"  Type 5 input files are limited to\",I6,\" points.\",/,\"  No output is produced from larger files\",/)");
  static constexpr Layout kFirst(
      "(\"  Only the first\",I6,\" points are processed from input\",/,\"  files of types 1, 2 and 3.\",/)");
  recio::write_formatted(kConsole, kLimit, {spectrum::kCapacity});
  recio::write_formatted(kConsole, kFirst, {spectrum::kCapacity});
  recio::write_free(kConsole, {" The program does not yet handle type 4 input files"});
  recio::write_free(kConsole, {});
}

bool ask_mode(Session& s) {
  for (;;) {
    recio::write_free(kConsole, {" Is the input from keyboard (K) or data file (F) ?"});
    read_line(s.ANS);
    recio::write_free(kConsole, {"  ", s.ANS, " entered"});
    char a = s.ANS[0];
    if (a == 'k' || a == 'K') return true;
    if (a == 'f' || a == 'F') return false;
  }
}

void run_interactive(Session& s) {
  do {
    recio::write_free(kConsole, {" enter input file name (with extension) :  "});
    read_line(s.INFILE);
    menu(" enter input file format ");
    recio::read_free(kConsole, {s.ITYPIN});
    recio::write_free(kConsole, {" enter output file name (with extension) :  "});
    read_line(s.OUTFILE);
    menu(" enter output file format ");
    recio::read_free(kConsole, {s.ITYPOUT});

    if (input_step(s)) {
      summary(s);
      if (over_capacity(s)) {
        static constexpr Layout kCapacity("(\"   Number of Points exceeds array size \",I5,/,\"   No output created\")");
        recio::write_formatted(kConsole, kCapacity, {spectrum::kCapacity});
      } else {
        if (s.ITYPOUT == kSpc) ask_memo(s);
        output_step(s);
      }
    }
    recio::write_free(kConsole, {" want to do another conversion ? (Y/n) : "});
    recio::read_formatted(kConsole, kLetter, {s.ANS});
  } while (s.ANS[0] == 'Y' || s.ANS[0] == 'y');
}

}  // namespace driver
