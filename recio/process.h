// What the process makes sure of before it opens anything.
#pragma once

namespace recio {

// Descriptors 0, 1 and 2 are open (on the null device where the caller left
// one closed), so that no file the program opens becomes standard output or
// standard error and receives its messages. SIGPIPE and SIGXFSZ are ignored,
// so that a closed pipe or a file-size limit shows as a failing write with
// its report instead of ending the program silently.
void prepare_process();

}  // namespace recio
