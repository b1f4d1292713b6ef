// What the process makes sure of before it opens anything.
#pragma once

namespace recio {

// Descriptors 0, 1 and 2 are open (on the null device where the caller left
// one closed), so that no file the program opens becomes standard output or
// standard error and receives its messages. SIGPIPE and SIGXFSZ are ignored,
// so that a closed pipe or a file-size limit shows as a failing write with
// its report instead of ending the program silently.
// Memory is also set aside for the moment an allocation fails: the first
// failure gives it back and throws std::bad_alloc, so that the exception
// itself can be made and the run can report it; a failure with nothing set
// aside (the limit left no room for it) ends the process at once with
// "spcconv: out of memory" and exit code 1. Nothing ever aborts for memory.
void prepare_process();
// Whether descriptor fd (0, 1 or 2) was closed when the process started and
// is the null device now: the command line's writes to a standard output the
// caller closed fail as they would have without it, never seeming to succeed.
bool closed_at_start(int fd);
// Sets memory aside again after a failure was reported (the command line
// goes on with its next input).
void restore_memory_reserve();

}  // namespace recio
