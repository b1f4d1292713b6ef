/*
 * Maps an error condition to fixed English text through a single switch, keeping no state and
 * handing out views of string literals, which stay valid for the whole run.
 */
#include "recio/errors.h"

namespace recio {

// Takes the full condition value, not the result of report_number: 16416 gives "no such device",
// but reduced to 6416 it would give "path or drive not found".
std::string_view describe(int err) {
  switch (err) {
    case kErrEndOfFile: return "end of file encountered";
    case kErrReadFailed: return "error reading file";
    case kErrConsoleLineTooLong: return "console input line longer than 132 bytes";
    // 16407 prints as 6407, like the console case above, so only this text tells the two limits
    // apart.
    case kErrRedirectedLineTooLong: return "console input line longer than 8192 bytes";
    case kErrDiskFull: return "disk full";
    case kErrWriteRefused: return "write refused by the operating system (access denied)";
    case kErrPathNotFound: return "path or drive not found";
    case kErrNoSuchDevice: return "no such device";
    case kErrFileNotFound: return "file not found";
    case kErrAccessDenied: return "access denied";
    case kErrFileExists: return "file already exists";
    case kErrTooManyOpenFiles: return "too many open files";
    case kErrInvalidName: return "invalid file name";
    case kErrTooManyUnits: return "too many units connected";
    case kErrAlreadyConnected: return "file already connected to another unit";
    case kErrUnitOutOfRange: return "unit number out of range";
    case kErrIntegerOverflow: return "integer overflow";
    case kErrInvalidInteger: return "invalid integer";
    case kErrTwoDecimalPoints: return "invalid real: two decimal points";
    case kErrInvalidReal: return "invalid real";
    case kErrRealOutOfRange: return "real value out of range";
    case kErrSecondHash: return "second # in an integer";
    case kErrRadixRange: return "radix outside 2 to 36";
    case kErrRepeatCount: return "repeat count out of range";
    case kErrSecondAsterisk: return "second asterisk in a value";
    case kErrQuotedForNumber: return "quoted text or parenthesised pair given for a number";
    case kErrTextWithoutApostrophes: return "text value without apostrophes";
    case kErrTextUnderNonA: return "text item under a non-A field";
    case kErrRealUnderNonFE: return "real item under a non-F, non-E field";
    case kErrIntegerUnderNonI: return "integer item under a non-I field";
    case kErrInternalOverflow: return "internal record overflow";
  }
  // Reached by any value without a case, including kOk and kEndOfFile (-1, distinct from
  // kErrEndOfFile, 6501). Since err is a plain int, a new enumerator left out of the switch ends
  // here without a compiler warning.
  return "run-time error";
}

}  // namespace recio
