// The console output of a piped run, piece by piece: with standard input
// redirected every record starts with its own CR LF and answers are not echoed.
#pragma once

#include <string>

namespace spcconv_test {

inline const std::string kNotices =
    "\r\n Type 5 input files are limited to 16384 points.\r\n No output is produced from larger files\r\n"
    "\r\n Only the first 16384 points are processed from input\r\n files of types 1, 2 and 3.\r\n"
    "\r\n The program does not yet handle type 4 input files\r\n";

inline std::string mode(char answer) {
  return "\r\n Is the input from keyboard (K) or data file (F) ?\r\n  " + std::string(1, answer) + " entered";
}

inline std::string menu(const char* which) {
  return std::string("\r\nenter ") + which +
         " file format \r\n1= Y  (single column)\r\n2= XY (two columns)\r\n3= 6XY (6 columns)\r\n4= JCAMP \r\n5= SPC\r\n";
}

// The four questions of one interactive conversion.
inline std::string questions() {
  return "\r\n enter input file name (with extension) :  " + menu("input") +
         "\r\n enter output file name (with extension) :  " + menu("output");
}

// The summary with the fields as the program edits them (I6, F10.2, F10.2).
inline std::string summary(const char* npts6, const char* high10, const char* low10) {
  return std::string("\r\n  Number of Data Points = ") + npts6 + "\r\n  Highest wavenumber   = " + high10 +
         " cm-1\r\n  lowest wavenumber = " + low10 + " cm-1";
}

inline const std::string kRepeat = "\r\n want to do another conversion ? (Y/n) : ";
inline const std::string kEnd = "\r\nProgram ends normally\r\n\r\n";
inline const std::string kMemo = "\r\n Enter any memo you want saved with the spectrum\r\n Up to 130 characters: ";

// A whole interactive run of one conversion, from the notices to the stop.
inline std::string one_conversion(const std::string& middle) {
  return kNotices + mode('k') + questions() + middle + kRepeat + kEnd;
}

}  // namespace spcconv_test
