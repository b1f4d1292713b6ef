// Error numbers of the fatal run-time reports and of status results.
#pragma once

#include <string_view>

namespace recio {

enum Error : int {
  kOk = 0,
  kEndOfFile = -1,  // the status of a read that met end of file
  // Files, units and console.
  kErrConsoleLineTooLong = 6407,
  kErrInvalidName = 6412,
  kErrAlreadyConnected = 6413,
  kErrAccessDenied = 6414,
  kErrFileExists = 6415,
  kErrPathNotFound = 6416,
  kErrTooManyOpenFiles = 6417,
  kErrTooManyUnits = 6418,
  kErrWriteRefused = 6421,
  kErrDiskFull = 6422,
  kErrUnitOutOfRange = 6314,
  kErrReadFailed = 6500,
  kErrEndOfFile = 6501,
  // Input editing.
  kErrIntegerOverflow = 6100,
  kErrInvalidInteger = 6101,
  kErrTwoDecimalPoints = 6102,
  kErrInvalidReal = 6103,
  kErrRealOutOfRange = 6104,
  kErrSecondHash = 6302,
  kErrRadixRange = 6303,
  kErrRepeatCount = 6502,
  kErrSecondAsterisk = 6503,
  kErrQuotedForNumber = 6504,
  kErrTextWithoutApostrophes = 6505,
  // Field kinds and internal records.
  kErrTextUnderNonA = 6205,
  kErrRealUnderNonFE = 6206,
  kErrIntegerUnderNonI = 6207,
  kErrInternalOverflow = 6600,
  // Conditions reported under the number of another (the last four digits)
  // with a description of their own: an open of a device that does not exist
  // on this platform, of an input file that does not exist, and a line of
  // redirected console input beyond its limit.
  kErrNoSuchDevice = 16416,
  kErrFileNotFound = 26416,
  kErrRedirectedLineTooLong = 16407,
};

// The error number as the report prints it (F followed by four digits).
inline int report_number(int err) { return err > 9999 ? err % 10000 : err; }

// The one-line description printed after "- " in a fatal report.
std::string_view describe(int err);

// The statement kind named in a fatal report.
enum class Statement { Open, Close, Read, Write };

}  // namespace recio
