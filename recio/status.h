// The status of an I/O operation: a condition and, where the operating system
// refused something, the error number it gave. One table names each
// condition's report number and its one-line description; this header is the
// only place that decodes a status.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace recio {

enum class Condition : std::uint8_t {
  Ok,
  EndOfFile,  // a read met the end: handled by the statement, or report 6501
  // Files, units and console.
  ConsoleLineTooLong,
  RedirectedLineTooLong,
  InvalidName,
  AlreadyConnected,
  AccessDenied,
  PathNotFound,
  FileNotFound,
  NoSuchDevice,
  TooManyOpenFiles,
  TooManyUnits,
  WriteRefused,
  DiskFull,
  UnitOutOfRange,
  ReadFailed,
  // Input editing.
  IntegerOverflow,
  InvalidInteger,
  TwoDecimalPoints,
  InvalidReal,
  RealOutOfRange,
  SecondHash,
  RadixRange,
  RepeatCount,
  SecondAsterisk,
  QuotedForNumber,
  TextWithoutApostrophes,
  // Field kinds and internal records.
  TextUnderNonA,
  RealUnderNonFE,
  IntegerUnderNonI,
  InternalOverflow,
};

class [[nodiscard]] Status {
 public:
  constexpr Status() = default;
  constexpr Status(Condition c, int os_error = 0) : condition_(c), os_error_(os_error) {}

  constexpr Condition condition() const { return condition_; }
  // The operating system's error number behind the condition, 0 when none.
  constexpr int os_error() const { return os_error_; }
  constexpr bool ok() const { return condition_ == Condition::Ok; }
  constexpr bool end_of_file() const { return condition_ == Condition::EndOfFile; }
  // True when the status holds a condition, so that `if (Status s = f())`
  // reads "if f met something".
  constexpr explicit operator bool() const { return !ok(); }
  constexpr bool operator==(Condition c) const { return condition_ == c; }
  constexpr bool operator==(const Status&) const = default;

 private:
  Condition condition_ = Condition::Ok;
  int os_error_ = 0;
};

inline constexpr Status kOk{};
inline constexpr Status kEndOfFile{Condition::EndOfFile};

struct ConditionInfo {
  Condition condition;
  int number;  // as a report prints it after the letter F
  std::string_view description;
};

// Every condition a report can name. The user's guide explains each row.
inline constexpr ConditionInfo kConditions[] = {
    {Condition::EndOfFile, 6501, "end of file encountered"},
    {Condition::ReadFailed, 6500, "error reading file"},
    {Condition::ConsoleLineTooLong, 6407, "console input line longer than 132 bytes"},
    {Condition::RedirectedLineTooLong, 6407, "console input line longer than 8192 bytes"},
    {Condition::DiskFull, 6422, "disk full"},
    {Condition::WriteRefused, 6421, "write refused by the operating system (access denied)"},
    {Condition::FileNotFound, 6416, "file not found"},
    {Condition::PathNotFound, 6416, "path or drive not found"},
    {Condition::NoSuchDevice, 6416, "no such device"},
    {Condition::AccessDenied, 6414, "access denied"},
    {Condition::TooManyOpenFiles, 6417, "too many open files"},
    {Condition::InvalidName, 6412, "invalid file name"},
    {Condition::TooManyUnits, 6418, "too many units connected"},
    {Condition::AlreadyConnected, 6413, "file already connected to another unit"},
    {Condition::UnitOutOfRange, 6314, "unit number out of range"},
    {Condition::IntegerOverflow, 6100, "integer overflow"},
    {Condition::InvalidInteger, 6101, "invalid integer"},
    {Condition::TwoDecimalPoints, 6102, "invalid real: two decimal points"},
    {Condition::InvalidReal, 6103, "invalid real"},
    {Condition::RealOutOfRange, 6104, "real value out of range"},
    {Condition::SecondHash, 6302, "second # in an integer"},
    {Condition::RadixRange, 6303, "radix outside 2 to 36"},
    {Condition::RepeatCount, 6502, "repeat count out of range"},
    {Condition::SecondAsterisk, 6503, "second asterisk in a value"},
    {Condition::QuotedForNumber, 6504, "quoted text or parenthesised pair given for a number"},
    {Condition::TextWithoutApostrophes, 6505, "text value without apostrophes"},
    {Condition::TextUnderNonA, 6205, "text item under a non-A field"},
    {Condition::RealUnderNonFE, 6206, "real item under a non-F, non-E field"},
    {Condition::IntegerUnderNonI, 6207, "integer item under a non-I field"},
    {Condition::InternalOverflow, 6600, "internal record overflow"},
};

// The number a report prints for the status: F followed by four digits.
int report_number(Status s);

// The one-line description printed after "- " in a report: the table's, or
// where the operating system's error is another than the one the table's
// text names (a closed pipe is not "access denied"), the system's own.
std::string describe(Status s);

// The system's own words for an error number, as strerror gives them, safe
// from any thread.
std::string system_words(int error_number);

}  // namespace recio
