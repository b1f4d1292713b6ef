// The calls of Windows (platform/system.h), through the wide API: every name
// is UTF-8 to the program and UTF-16 to the system. Descriptors are the C
// runtime's, each over a handle this file opened, in binary mode.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/system.h"

// The C runtime's reading of the wide command line, with its expansion of
// wildcards (msvcrt.dll; declared by no public header).
struct WideStartInfo {
  int new_mode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expand_wildcards, WideStartInfo* info);

namespace platform {
namespace {

// UTF-8 to UTF-16; a name that is no UTF-8 is taken byte by byte as Latin-1,
// as the program reads such bytes everywhere else.
std::wstring wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                      nullptr, 0);
  if (n <= 0) {
    std::wstring latin;
    for (char c : utf8) latin.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return latin;
  }
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

std::string utf8(std::wstring_view w) {
  if (w.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

// The system's error as the error number the callers know.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER: return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    default: return EIO;
  }
}

int failed(DWORD error = ::GetLastError()) {
  errno = errno_of(error);
  return -1;
}

// The C runtime's descriptor of a handle, binary and not inherited; the
// handle closed where no descriptor can be had.
int descriptor_of(HANDLE h, int mode) {
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), mode | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    ::CloseHandle(h);
    errno = EMFILE;
  }
  return fd;
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }
bool valid(HANDLE h) { return h != INVALID_HANDLE_VALUE && h != reinterpret_cast<HANDLE>(-2) && h != nullptr; }

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The last part of a name: after its last separator, or after the drive.
std::string_view last_part(std::string_view path) {
  std::size_t at = path.size();
  while (at > 0 && !is_separator(path[at - 1]) && !(at == 2 && path[1] == ':')) --at;
  return path.substr(at);
}

FileInfo info_from(HANDLE h) {
  FileInfo info;
  const DWORD type = ::GetFileType(h);
  if (type != FILE_TYPE_DISK) {
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
      failed();
      return info;
    }
    info.kind = Kind::Other;
    return info;
  }
  BY_HANDLE_FILE_INFORMATION by{};
  if (!::GetFileInformationByHandle(h, &by)) {
    // A handle given to the process that may not be asked (a standard
    // handle under Wine): a file of a disk, of no known identity or size.
    info.kind = Kind::Regular;
    return info;
  }
  info.kind = by.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? Kind::Folder : Kind::Regular;
  info.id = {by.dwVolumeSerialNumber, (static_cast<std::uint64_t>(by.nFileIndexHigh) << 32) | by.nFileIndexLow};
  info.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(by.nFileSizeHigh) << 32) | by.nFileSizeLow);
  return info;
}

// A handle that only asks about the file (folders too), links followed or not.
HANDLE query_handle(const std::string& path, DWORD access, bool follow) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return ::CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, flags, nullptr);
}

// The names the program itself gives the standard descriptors and the null
// device stand for them on Windows too.
std::optional<int> standard_descriptor(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  constexpr std::string_view kFd = "/dev/fd/";
  if (path.size() > kFd.size() && path.starts_with(kFd)) {
    int fd = 0;
    for (char c : path.substr(kFd.size())) {
      if (c < '0' || c > '9' || fd > 100000) return std::nullopt;
      fd = fd * 10 + (c - '0');
    }
    return fd;
  }
  return std::nullopt;
}

// A part of the name longer than a folder takes (ENAMETOOLONG), which
// Windows tells as a path not found.
bool too_long(const std::string& path) {
  std::size_t part = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || is_separator(path[i])) {
      if (wide(std::string_view(path).substr(i - part, part)).size() > 255) {
        errno = ENAMETOOLONG;
        return true;
      }
      part = 0;
    } else {
      ++part;
    }
  }
  return false;
}

std::string system_name(const std::string& path) { return path == "/dev/null" ? std::string(kNullDevice) : path; }

}  // namespace

const char* const kNullDevice = "NUL";

std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const bool drive_alone = folder.size() == 2 && folder[1] == ':';  // C:a.xy is a.xy in C:'s current folder
  return is_separator(folder.back()) || drive_alone ? folder + name : folder + "/" + name;
}

std::string folder_of(const std::string& path) {
  const std::string_view last = last_part(path);
  std::string folder = path.substr(0, path.size() - last.size());
  if (folder.empty()) return ".";
  // The separator goes, unless it is the root's (C:\, \) or the name has a drive alone (C:).
  if (is_separator(folder.back()) && folder.size() > 1 && !(folder.size() == 3 && folder[1] == ':'))
    folder.pop_back();
  return folder;
}

bool folder_ignores_case(const std::string&) { return true; }

std::string compared_name(const std::string& path) {
  std::wstring w = wide(path);
  // The file system's own folding is to upper case, letter by letter, as
  // the invariant locale does it (kernel32: the program loads no user32,
  // whose start would need a desktop).
  std::wstring upper = w;
  if (!w.empty())
    ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, w.data(), static_cast<int>(w.size()), upper.data(),
                    static_cast<int>(upper.size()), nullptr, nullptr, 0);
  return utf8(upper);
}

std::optional<std::string> stored_name(const std::string& path) {
  WIN32_FIND_DATAW found{};
  HANDLE h = ::FindFirstFileW(wide(path).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  ::FindClose(h);
  return utf8(found.cFileName);
}

SystemDevice system_device(const std::string& path) {
  // The part before the first dot, without the blanks that end it.
  const std::string_view last = last_part(path);
  std::string_view base = last.substr(0, last.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper(base);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (upper == "NUL") return last.size() == 3 ? SystemDevice::Null : SystemDevice::Other;
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "CONIN$" || upper == "CONOUT$")
    return SystemDevice::Other;
  if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' && upper[3] <= '9')
    return SystemDevice::Other;
  return SystemDevice::None;
}

FileInfo info_of(const std::string& path) {
  if (std::optional<int> fd = standard_descriptor(path)) return info_of_descriptor(*fd);
  HANDLE h = query_handle(system_name(path), 0, true);
  if (h == INVALID_HANDLE_VALUE) {
    failed();
    return {};
  }
  FileInfo info = info_from(h);
  ::CloseHandle(h);
  return info;
}

FileInfo info_of_descriptor(int fd) {
  HANDLE h = handle_of(fd);
  if (!valid(h)) {
    errno = EBADF;
    return {};
  }
  return info_from(h);
}

bool is_link(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::string resolved(const std::string& path) {
  HANDLE h = query_handle(path, 0, true);
  if (h == INVALID_HANDLE_VALUE) {
    failed();
    return {};
  }
  std::wstring name(32768, L'\0');
  const DWORD n = ::GetFinalPathNameByHandleW(h, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
  const DWORD error = ::GetLastError();
  ::CloseHandle(h);
  if (n == 0 || n >= name.size()) {
    failed(error);
    return {};
  }
  name.resize(n);
  if (name.starts_with(L"\\\\?\\UNC\\")) name.replace(0, 8, L"\\\\");
  else if (name.starts_with(L"\\\\?\\")) name.erase(0, 4);
  return utf8(name);
}

bool read_only(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int open_file(const std::string& path, Open how) {
  if (std::optional<int> fd = standard_descriptor(path)) return ::_dup(*fd);
  if (too_long(path)) return -1;
  DWORD access = GENERIC_READ | GENERIC_WRITE, disposition = OPEN_EXISTING, flags = FILE_ATTRIBUTE_NORMAL;
  int mode = _O_RDWR;
  // A folder opens for reading, as on POSIX systems, for the caller to find it one.
  if (how == Open::Read) access = GENERIC_READ, mode = _O_RDONLY, flags |= FILE_FLAG_BACKUP_SEMANTICS;
  if (how == Open::Write) access = GENERIC_WRITE, mode = _O_WRONLY;
  if (how == Open::CreateNew) disposition = CREATE_NEW;
  const std::wstring name = wide(system_name(path));
  // A file of the read-only attribute is not written, whoever asks (so Wine
  // refuses it as Windows does, to root too).
  const DWORD before = ::GetFileAttributesW(name.c_str());
  if ((access & GENERIC_WRITE) && before != INVALID_FILE_ATTRIBUTES && (before & FILE_ATTRIBUTE_READONLY) &&
      !(before & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = EACCES;
    return -1;
  }
  HANDLE h = ::CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           disposition, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      errno = EISDIR;
      return -1;
    }
    return failed(error);
  }
  return descriptor_of(h, mode);
}

int close_file(int fd) { return ::_close(fd); }

long long read_some(int fd, void* buf, std::size_t n) {
  return ::_read(fd, buf, static_cast<unsigned>(n < INT_MAX ? n : INT_MAX));
}

// The descriptor's position stays where it was, as pread leaves it.
long long read_at(int fd, void* buf, std::size_t n, std::int64_t offset) {
  const long long at = ::_lseeki64(fd, 0, SEEK_CUR);
  if (at < 0 || ::_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
  const long long got = read_some(fd, buf, n);
  const int e = errno;
  ::_lseeki64(fd, at, SEEK_SET);
  errno = e;
  return got;
}

// Through the handle, so that the system's error is told as POSIX tells it
// (the C runtime takes a pipe nobody reads for an invalid argument).
long long write_some(int fd, const void* p, std::size_t n) {
  HANDLE h = handle_of(fd);
  if (!valid(h)) {
    errno = EBADF;
    return -1;
  }
  DWORD written = 0;
  if (!::WriteFile(h, p, static_cast<DWORD>(n < INT_MAX ? n : INT_MAX), &written, nullptr)) return failed();
  return written;
}

int cut_at(int fd, std::int64_t size) {
  const errno_t e = ::_chsize_s(fd, size);
  if (e == 0) return 0;
  errno = e;
  return -1;
}

int seek_to(int fd, std::int64_t offset) { return ::_lseeki64(fd, offset, SEEK_SET) < 0 ? -1 : 0; }

bool is_character_device(int fd) {
  HANDLE h = handle_of(fd);
  return valid(h) && ::GetFileType(h) == FILE_TYPE_CHAR;
}

bool is_terminal(int fd) {
  DWORD mode = 0;
  HANDLE h = handle_of(fd);
  return valid(h) && ::GetConsoleMode(h, &mode);
}

bool descriptor_is_open(int fd) { return valid(handle_of(fd)); }
bool descriptor_writes(int fd) { return descriptor_is_open(fd); }

void open_null_as(int fd) {
  const int null_fd = open_file(kNullDevice, fd == 0 ? Open::Read : Open::Write);
  if (null_fd >= 0 && null_fd != fd) {
    ::_dup2(null_fd, fd);
    ::_close(null_fd);
  }
}

void end_process(int code) { ::_exit(code); }

// The words of the errors this file sets, as the GNU C library words them,
// so that a message reads the same on every system; the C runtime's own
// (kept for each thread) for the rest.
std::string error_words(int e) {
  switch (e) {
    case EPERM: return "Operation not permitted";
    case ENOENT: return "No such file or directory";
    case EIO: return "Input/output error";
    case EBADF: return "Bad file descriptor";
    case ENOMEM: return "Cannot allocate memory";
    case EACCES: return "Permission denied";
    case EEXIST: return "File exists";
    case EXDEV: return "Invalid cross-device link";
    case ENOTDIR: return "Not a directory";
    case EISDIR: return "Is a directory";
    case EINVAL: return "Invalid argument";
    case EMFILE: return "Too many open files";
    case EFBIG: return "File too large";
    case ENOSPC: return "No space left on device";
    case EROFS: return "Read-only file system";
    case EPIPE: return "Broken pipe";
    case ENAMETOOLONG: return "File name too long";
    default: return std::strerror(e);
  }
}

bool is_no_room(int e) { return e == ENOSPC || e == EFBIG; }
bool is_access_refusal(int e) { return e == EACCES || e == EPERM || e == EROFS || e == EISDIR; }

std::vector<std::string> arguments(int argc, char** argv) {
  int n = 0;
  wchar_t** args = nullptr;
  wchar_t** env = nullptr;
  WideStartInfo info{0};
  if (::__wgetmainargs(&n, &args, &env, 1, &info) != 0 || !args)
    return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> out;
  for (int i = 1; i < n; ++i) out.push_back(utf8(args[i]));
  return out;
}

void prepare_descriptors() {
  // No dialogue box of the system for a drive without a disk: the open fails.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  for (int fd = 0; fd <= 2; ++fd)
    if (descriptor_is_open(fd)) ::_setmode(fd, _O_BINARY);
}

QuietWrites::QuietWrites() {}
QuietWrites::~QuietWrites() {}
void QuietWrites::take_back() {}

std::string scratch_folder() {
  wchar_t buffer[MAX_PATH + 2];
  const DWORD n = ::GetTempPathW(MAX_PATH + 2, buffer);
  if (n == 0 || n > MAX_PATH + 1) return ".";
  std::string folder = utf8(std::wstring_view(buffer, n));
  if (folder.size() > 3 && is_separator(folder.back())) folder.pop_back();
  return folder;
}

std::size_t longest_name(const std::string&) { return 255; }

int create_temporary(char* pattern, bool named) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<std::uint64_t> counter{0};
  const std::size_t length = std::strlen(pattern);
  if (length < 6) {
    errno = EINVAL;
    return -1;
  }
  if (too_long(pattern)) return -1;
  char* x = pattern + length - 6;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint64_t seed = ::GetTickCount64() ^ (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^
                         (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    for (int i = 0; i < 6; ++i, seed /= 36) x[i] = kLetters[seed % 36];
    // Nobody else may read or write it while it is being written; a removal
    // (the console's end) is let through.
    const DWORD flags = named ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE;
    HANDLE h = ::CreateFileW(wide(pattern).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                             CREATE_NEW, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return failed(error);
    }
    return descriptor_of(h, _O_RDWR);
  }
  errno = EEXIST;
  return -1;
}

// A new file takes the permissions its folder gives; the read-only attribute,
// the one mode Windows keeps in a file, is never set on a file replaced (such
// a file is refused before).
std::string take_attributes(int, const std::string&, std::string&) { return {}; }

bool name_exists(const std::string& path) { return ::GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool names_file(const std::string& path, const FileId& id) {
  HANDLE h = query_handle(path, FILE_READ_ATTRIBUTES, false);
  if (h == INVALID_HANDLE_VALUE) return false;
  const FileInfo now = info_from(h);
  ::CloseHandle(h);
  return now.kind == Kind::Regular && now.id == id;
}

namespace {

int moved(const std::string& from, const std::string& to, DWORD flags) {
  if (too_long(to)) return errno;
  if (::MoveFileExW(wide(from).c_str(), wide(to).c_str(), flags)) return 0;
  failed();
  return errno;
}

}  // namespace

int rename_replacing(const std::string& from, const std::string& to) {
  return moved(from, to, MOVEFILE_REPLACE_EXISTING);
}

int rename_unless_present(const std::string& from, const std::string& to) { return moved(from, to, 0); }

// The console's events come on a thread of their own, beside the program's
// own removals: the wide name is on the caller's stack, never shared.
void remove_name(const char* path) {
  wchar_t name[32768];
  if (::MultiByteToWideChar(CP_UTF8, 0, path, -1, name, 32768) > 0) ::DeleteFileW(name);
}

namespace {

void (*g_remove)() = nullptr;

// The console's Ctrl-C and Ctrl-Break, its window closed, the user's session
// ended: the files go, and the process then ends as it would have.
BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      if (g_remove) g_remove();
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

EndingsHeld::EndingsHeld() {}
EndingsHeld::~EndingsHeld() {}

void before_ending(void (*remove)()) {
  g_remove = remove;
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
}

}  // namespace platform
