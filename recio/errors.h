// Conditions of the fatal run-time reports and of status results: one table
// of the error numbers, the number each report prints, and the one-line
// description after it.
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
  // Conditions reported under the number of another (its last four digits)
  // with a description of their own.
  kErrRedirectedLineTooLong = 16407,  // a line of redirected console input beyond its limit
  kErrNoSuchDevice = 16416,           // a device that does not exist on this platform
  kErrFileNotFound = 26416,           // an input file that does not exist
};

struct ErrorInfo {
  Error error;
  std::string_view description;

  // The number as the report prints it, after the letter F.
  constexpr int number() const { return error % 10000; }
};

// Every condition a report can name. The user's guide explains each row.
inline constexpr ErrorInfo kErrors[] = {
    {kErrEndOfFile, "end of file encountered"},
    {kErrReadFailed, "error reading file"},
    {kErrConsoleLineTooLong, "console input line longer than 132 bytes"},
    {kErrRedirectedLineTooLong, "console input line longer than 8192 bytes"},
    {kErrDiskFull, "disk full"},
    {kErrWriteRefused, "write refused by the operating system (access denied)"},
    {kErrFileNotFound, "file not found"},
    {kErrPathNotFound, "path or drive not found"},
    {kErrNoSuchDevice, "no such device"},
    {kErrAccessDenied, "access denied"},
    {kErrTooManyOpenFiles, "too many open files"},
    {kErrInvalidName, "invalid file name"},
    {kErrTooManyUnits, "too many units connected"},
    {kErrAlreadyConnected, "file already connected to another unit"},
    {kErrUnitOutOfRange, "unit number out of range"},
    {kErrIntegerOverflow, "integer overflow"},
    {kErrInvalidInteger, "invalid integer"},
    {kErrTwoDecimalPoints, "invalid real: two decimal points"},
    {kErrInvalidReal, "invalid real"},
    {kErrRealOutOfRange, "real value out of range"},
    {kErrSecondHash, "second # in an integer"},
    {kErrRadixRange, "radix outside 2 to 36"},
    {kErrRepeatCount, "repeat count out of range"},
    {kErrSecondAsterisk, "second asterisk in a value"},
    {kErrQuotedForNumber, "quoted text or parenthesised pair given for a number"},
    {kErrTextWithoutApostrophes, "text value without apostrophes"},
    {kErrTextUnderNonA, "text item under a non-A field"},
    {kErrRealUnderNonFE, "real item under a non-F, non-E field"},
    {kErrIntegerUnderNonI, "integer item under a non-I field"},
    {kErrInternalOverflow, "internal record overflow"},
};

// The number a report prints for the condition: F followed by four digits.
constexpr int report_number(int err) { return err % 10000; }

// The one-line description printed after "- " in a report.
constexpr std::string_view describe(int err) {
  for (const ErrorInfo& e : kErrors)
    if (e.error == err) return e.description;
  return "run-time error";
}

// The statement kind named in a fatal report.
enum class Statement { Open, Close, Read, Write };

}  // namespace recio
