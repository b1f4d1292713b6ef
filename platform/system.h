// The operating system as the program uses it, behind one face: a file of
// this folder for each system (posix.cpp, windows.cpp; the build takes one),
// so that no other file names a system's calls. Names are UTF-8 everywhere
// (the wide calls of Windows take them converted); descriptors are the C
// runtime's, always in binary mode, so that a byte read or written is the
// byte of the file. A call that fails returns -1 (or false, or an empty
// answer) with errno set, as the POSIX calls do: the callers turn errno into
// their statuses and messages, the same on every system.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_id.h"

namespace platform {

// --- Names ---------------------------------------------------------------

// A path of std::filesystem from a UTF-8 name and back: the narrow string of
// a path is the system's code page on Windows, never UTF-8.
inline std::filesystem::path path_of(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string name_of(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// A name in a folder, joined by a slash (which Windows takes too) unless the
// folder ends with a separator of its own: the name the user reads is the
// one given, never rewritten in the system's preferred separator.
std::string joined(const std::string& folder, const std::string& name);

// The folder part of a name, by this system's separators: "." when it has
// none, the root itself for a name in the root.
std::string folder_of(const std::string& path);

// Whether the names of the folder are told apart without regard to case
// (Windows; on POSIX systems, never assumed).
bool folder_ignores_case(const std::string& folder);
// A name as the folder compares it: the same for two names of one file in a
// case-insensitive folder (PS.xy and PS.XY), the name itself elsewhere.
std::string compared_name(const std::string& path);
// The last part of an existing path as its folder stores it (PS.XY when
// PS.xy was asked for in a case-insensitive folder); nothing when it does
// not exist.
std::optional<std::string> stored_name(const std::string& path);

// Whether the system itself takes the name for one of its devices, whatever
// the program means by it: on Windows CON, PRN, AUX, NUL, COM1 to COM9 and
// LPT1 to LPT9, in any case, with any extension, in any folder (CON.XY is
// the console). Never on POSIX systems, where a device has a path of its own.
enum class SystemDevice { None, Null, Other };
SystemDevice system_device(const std::string& path);

// The null device, for the descriptors closed at the start.
extern const char* const kNullDevice;

// --- Files ---------------------------------------------------------------

enum class Kind { Missing, Regular, Folder, Other };  // Other: a device, a FIFO, a socket
struct FileInfo {
  Kind kind = Kind::Missing;
  FileId id;
  std::int64_t size = -1;
};

// What a name leads to, links followed (Missing, with errno, when nothing).
FileInfo info_of(const std::string& path);
FileInfo info_of_descriptor(int fd);
// Whether the name itself is a symbolic link (a reparse point on Windows).
bool is_link(const std::string& path);
// The file a name leads to, every link resolved; empty with errno when the
// name leads nowhere.
std::string resolved(const std::string& path);
// Whether the user may not write the file (its mode, its owner; the
// read-only attribute on Windows). False for a missing file.
bool read_only(const std::string& path);

// Every open is binary and is not handed to another program.
enum class Open { Read, Write, ReadWrite, CreateNew };  // CreateNew: read-write, only where nothing is
int open_file(const std::string& path, Open how);
int close_file(int fd);
// read(2), write(2) and pread(2): the count of bytes, or -1 with errno.
long long read_some(int fd, void* buf, std::size_t n);
long long read_at(int fd, void* buf, std::size_t n, std::int64_t offset);
long long write_some(int fd, const void* p, std::size_t n);
int cut_at(int fd, std::int64_t size);
int seek_to(int fd, std::int64_t offset);

// Descriptors 0 to 2.
bool is_character_device(int fd);
bool is_terminal(int fd);
bool descriptor_is_open(int fd);
// False when the descriptor is open for reading only (where the system tells).
bool descriptor_writes(int fd);
// Opens the null device as descriptor fd (0 for reading, 1 and 2 for writing).
void open_null_as(int fd);
// Ends the process at once with the code, nothing flushed.
[[noreturn]] void end_process(int code);

// The system's words for an error number, from any thread.
std::string error_words(int e);
// Whether the error is a full disk, a quota or a file-size limit.
bool is_no_room(int e);
// Whether the error of an open is a refusal of the access asked, after which
// a weaker access may still be granted.
bool is_access_refusal(int e);

// --- The process ---------------------------------------------------------

// The command-line arguments in UTF-8 (on Windows read again through the
// wide call, and a * or ? of an argument expanded to the names it matches,
// as Windows leaves that to the program).
std::vector<std::string> arguments(int argc, char** argv);
// What the process sets up before it opens anything: standard input, output
// and error in binary mode; a closed pipe and a file-size limit made failing
// writes instead of signals that end the process.
void prepare_descriptors();
// Holds back the signals of a closed pipe and of a file-size limit from the
// calling thread while it lives; take_back() discards one that a failed
// write raised, so that the process's handling of signals stays the
// caller's. Nothing to hold back where writes raise no signal.
class QuietWrites {
 public:
  QuietWrites();
  ~QuietWrites();
  QuietWrites(const QuietWrites&) = delete;
  QuietWrites& operator=(const QuietWrites&) = delete;
  void take_back();

 private:
  alignas(8) unsigned char old_[128];
  alignas(8) unsigned char before_[128];
};

// The folder of scratch files: $TMPDIR or /tmp; on Windows the user's
// temporary folder.
std::string scratch_folder();
// The longest name a folder takes (255 where the system does not tell).
std::size_t longest_name(const std::string& folder);

// --- Outputs put in place --------------------------------------------------

// Creates a new file from the pattern, a name whose last six characters are
// XXXXXX, replaced in place by the name made (as mkstemp does): read-write,
// binary, open to nobody else's swap. A file without a name (named false)
// is gone from its folder once created (on Windows: when it is closed, and
// with the process whatever ends it). Returns the descriptor or -1.
int create_temporary(char* pattern, bool named);
// Gives the new file the owner and mode of the file it replaces (or a new
// file's mode) through its descriptor. Empty on success, else why it could
// not; `note` receives what had to be narrowed.
std::string take_attributes(int fd, const std::string& replaced, std::string& note);
// Whether the name itself exists (a link that leads nowhere too).
bool name_exists(const std::string& path);
// Whether the name itself (a link not followed) is the file of identity `id`.
bool names_file(const std::string& path, const FileId& id);
// Puts a finished temporary file, closed, in place of the target by one
// rename, atomic where the system makes it so: 0, or the error number.
int rename_replacing(const std::string& from, const std::string& to);
// The same without replacing: a name that exists meanwhile is left to
// whoever has it (EEXIST).
int rename_unless_present(const std::string& from, const std::string& to);
// Removes a name; safe in a signal handler (no allocation).
void remove_name(const char* path);

// Holds back, in the calling thread while it lives, the signals that
// before_ending handles, so that their handler never waits for its own
// thread (Windows's console events come on a thread of their own: nothing
// to hold back there).
class EndingsHeld {
 public:
  EndingsHeld();
  ~EndingsHeld();
  EndingsHeld(const EndingsHeld&) = delete;
  EndingsHeld& operator=(const EndingsHeld&) = delete;

 private:
  alignas(8) unsigned char before_[128];
};

// Calls `remove` before the process ends by a signal a user or the system
// sends to end a program (SIGINT, SIGTERM, SIGHUP, ...; on Windows the
// console's Ctrl-C, Ctrl-Break and close, and the end of a session), and
// then ends as it would have; a signal the caller ignores stays ignored.
// `remove` may only read memory and call remove_name.
void before_ending(void (*remove)());

}  // namespace platform
