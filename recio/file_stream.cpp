#include "recio/file_stream.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/system.h"
#include "recio/os_write.h"

namespace recio {
namespace {

bool is_padding(char c) { return c == '\x1a' || c == '\0'; }

Status open_error(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return {Condition::PathNotFound, e};
    case EMFILE:
    case ENFILE: return {Condition::TooManyOpenFiles, e};
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
    case ELOOP: return {Condition::InvalidName, e};
    default: return {Condition::AccessDenied, e};
  }
}

// A name that does not exist: the file itself is missing when its folder is
// there, else a folder of the path is.
Status not_found(const std::string& path) {
  return platform::info_of(platform::folder_of(path)).kind == platform::Kind::Folder ? Condition::FileNotFound
                                                                                     : Condition::PathNotFound;
}

}  // namespace

FileStream::~FileStream() { abandon(); }

Status FileStream::open(const std::string& path, OpenStatus status, Use use, Access access) {
  using platform::Open;
  int fd = -1;
  created_ = false;
  adopted_ = false;
  access_ = Access::ReadWrite;
  const bool special = platform::info_of(path).kind == platform::Kind::Other;
  if (access == Access::ReadOnly) {
    fd = platform::open_file(path, Open::Read);
    if (fd < 0) return errno == ENOENT ? not_found(path) : open_error(errno);
    access_ = Access::ReadOnly;
  } else if (special) {
    // A pipe or a device: opened for what the program does with it.
    fd = platform::open_file(path, use == Use::Read ? Open::Read : Open::Write);
    if (fd < 0) return open_error(errno);
    access_ = use == Use::Read ? Access::ReadOnly : Access::WriteOnly;
  } else {
    for (int attempt = 0; fd < 0 && attempt < 3; ++attempt) {
      fd = platform::open_file(path, Open::ReadWrite);
      if (fd >= 0) break;
      int e = errno;
      if (e == ENOENT && status == OpenStatus::Unknown) {
        fd = platform::open_file(path, Open::CreateNew);
        if (fd >= 0) {
          created_ = true;
          break;
        }
        if (errno == EEXIST) continue;  // created meanwhile: open it as existing
        return open_error(errno);
      }
      if (e == ENOENT) return not_found(path);  // status old: nothing is created
      // A refused access is followed by the next, weaker one.
      if (!platform::is_access_refusal(e)) return open_error(e);
      fd = platform::open_file(path, Open::Read);
      if (fd >= 0) {
        access_ = Access::ReadOnly;
        break;
      }
      fd = platform::open_file(path, Open::Write);
      if (fd >= 0) {
        access_ = Access::WriteOnly;
        break;
      }
      return open_error(e == EISDIR ? EACCES : errno);
    }
    if (fd < 0) return Condition::AccessDenied;
  }
  const platform::FileInfo st = platform::info_of_descriptor(fd);
  if (st.kind == platform::Kind::Missing || st.kind == platform::Kind::Folder) {
    // A directory is not a file: it cannot be opened as one.
    platform::close_file(fd);
    return {Condition::AccessDenied, EISDIR};
  }
  backend_ = Backend::Descriptor;
  fd_ = fd;
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(kReadBlock);
  window_ = buf_.get();
  identity_ = st.id;
  seekable_ = st.kind == platform::Kind::Regular;
  writing_ = created_;
  at_eof_ = false;
  base_ = 0;
  len_ = rpos_ = 0;
  clear_until_ = 0;
  ahead_runs_.clear();
  ahead_tail_.clear();
  return kOk;
}

std::int64_t FileStream::size() const {
  if (backend_ == Backend::Memory) return static_cast<std::int64_t>(memory_.size());
  if (backend_ != Backend::Descriptor || !seekable_) return -1;
  return platform::info_of_descriptor(fd_).size;
}

// Reads the next block into the buffer: kOk with bytes, kEndOfFile, or an error.
Status FileStream::refill_buffer() {
  base_ += static_cast<std::int64_t>(len_);
  len_ = rpos_ = 0;
  if (backend_ == Backend::Memory) {  // the next block where it lies
    const auto at = static_cast<std::size_t>(base_);
    if (at >= memory_.size()) return kEndOfFile;
    window_ = memory_.data() + at;
    len_ = std::min(kReadBlock, memory_.size() - at);
    return kOk;
  }
  window_ = buf_.get();
  if (std::size_t n = take_ahead(buf_.get(), kReadBlock)) {
    len_ = n;
    return kOk;
  }
  for (;;) {
    long long n = platform::read_some(fd_, buf_.get(), kReadBlock);
    if (n > 0) {
      len_ = static_cast<std::size_t>(n);
      return kOk;
    }
    if (n == 0) return kEndOfFile;
    if (errno != EINTR) return {Condition::ReadFailed, errno};
  }
}

// True when every byte from window_[from] to the end of the file is Ctrl-Z or NUL.
// A regular file is scanned with positioned reads, so memory stays flat; a
// pipe or a device is read ahead, see stream_padding_reaches_end.
bool FileStream::padding_reaches_end(std::size_t from) {
  for (std::size_t i = from; i < len_; ++i)
    if (!is_padding(window_[i])) {
      clear_until_ = base_ + static_cast<std::int64_t>(i);
      return false;
    }
  if (!seekable_) return stream_padding_reaches_end();
  std::int64_t off = base_ + static_cast<std::int64_t>(len_);
  if (backend_ == Backend::Memory) {
    for (auto i = static_cast<std::size_t>(off); i < memory_.size(); ++i)
      if (!is_padding(memory_[i])) {
        clear_until_ = static_cast<std::int64_t>(i);
        return false;
      }
    return true;
  }
  char chunk[kBufferSize];
  for (;;) {
    long long n = platform::read_at(fd_, chunk, sizeof chunk, off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;  // a read error here shows again on the real read
    for (long long i = 0; i < n; ++i)
      if (!is_padding(chunk[i])) {
        clear_until_ = off + i;
        return false;
      }
    off += n;
  }
}

// The run goes on past the buffer of a pipe or a device: reads on, keeping
// the padding as runs and the block in which it ends. A run longer than
// kLookahead (an endless stream of zeros, say) is taken as data from there, so
// memory and time stay bounded.
bool FileStream::stream_padding_reaches_end() {
  std::uint64_t total = 0;
  char chunk[kBufferSize];
  for (;;) {
    long long n = platform::read_some(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) {  // the end: the run was padding
        ahead_runs_.clear();
        return true;
      }
      break;  // a read error shows again on the next read
    }
    long long i = 0;
    for (; i < n && is_padding(chunk[i]); ++i) {
      if (ahead_runs_.empty() || ahead_runs_.back().first != chunk[i]) ahead_runs_.emplace_back(chunk[i], 0);
      ++ahead_runs_.back().second;
    }
    total += static_cast<std::uint64_t>(i);
    if (i < n) {
      ahead_tail_.assign(chunk + i, static_cast<std::size_t>(n - i));
      break;
    }
    if (total >= kLookahead || ahead_runs_.size() >= kMaxRuns) break;
  }
  clear_until_ = base_ + static_cast<std::int64_t>(len_) + static_cast<std::int64_t>(total);
  return false;
}

// Hands out what was read ahead of a pipe: the padding runs, then the bytes
// after them. Returns how many bytes it put into dst (0: read the pipe).
std::size_t FileStream::take_ahead(char* dst, std::size_t n) {
  std::size_t k = 0;
  while (k < n && !ahead_runs_.empty()) {
    auto& run = ahead_runs_.front();
    std::size_t m = static_cast<std::size_t>(std::min<std::uint64_t>(run.second, n - k));
    std::memset(dst + k, run.first, m);
    k += m;
    if ((run.second -= m) == 0) ahead_runs_.erase(ahead_runs_.begin());
  }
  if (k < n && !ahead_tail_.empty()) {
    std::size_t m = std::min(ahead_tail_.size(), n - k);
    std::memcpy(dst + k, ahead_tail_.data(), m);
    ahead_tail_.erase(0, m);
    k += m;
  }
  return k;
}

Status FileStream::fill(const char*& begin, const char*& end) {
  if (writing_ || at_eof_ || backend_ == Backend::Closed || backend_ == Backend::Buffer) return kEndOfFile;
  if (rpos_ >= len_) {
    Status r = refill_buffer();
    if (r.end_of_file()) at_eof_ = true;
    if (r) return r;
  }
  std::size_t stop = len_;
  if (text_) {
    // Deliver up to the next Ctrl-Z or NUL byte that is not known to be data.
    std::int64_t pos = base_ + static_cast<std::int64_t>(rpos_);
    std::size_t first = rpos_;
    if (pos < clear_until_)
      first += static_cast<std::size_t>(std::min<std::int64_t>(clear_until_ - pos, std::int64_t(len_ - rpos_)));
    const char* b = window_;
    const void* z = std::memchr(b + first, '\0', len_ - first);
    const void* c = std::memchr(b + first, '\x1a', len_ - first);
    std::size_t special = len_;
    if (z) special = static_cast<std::size_t>(static_cast<const char*>(z) - b);
    if (c) special = std::min(special, static_cast<std::size_t>(static_cast<const char*>(c) - b));
    if (special == rpos_) {
      if (padding_reaches_end(rpos_)) {
        at_eof_ = true;
        return kEndOfFile;
      }
      return fill(begin, end);
    }
    stop = special;
  }
  begin = window_ + rpos_;
  end = window_ + stop;
  rpos_ = stop;
  return kOk;
}

Status FileStream::read_exact(void* dst, std::size_t n, std::size_t* got) {
  char* const start = static_cast<char*>(dst);
  char* out = start;
  if (got) *got = 0;
  while (n > 0 && text_) {
    // The bytes of a text file as its records see them: a run of Ctrl-Z and
    // NUL bytes that reaches the end of the file is no part of them.
    const char* b;
    const char* e;
    if (Status r = fill(b, e)) return r;
    const std::size_t k = std::min(n, static_cast<std::size_t>(e - b));
    std::memcpy(out, b, k);
    rpos_ = static_cast<std::size_t>(b - window_) + k;  // the rest of the window is read next
    out += k;
    n -= k;
    if (got) *got = static_cast<std::size_t>(out - start);
  }
  while (n > 0) {
    if (writing_ || backend_ == Backend::Closed || backend_ == Backend::Buffer) return kEndOfFile;
    if (rpos_ >= len_) {
      if (Status r = refill_buffer()) return r;
    }
    std::size_t k = std::min(n, len_ - rpos_);
    std::memcpy(out, window_ + rpos_, k);
    rpos_ += k;
    out += k;
    n -= k;
    if (got) *got = static_cast<std::size_t>(out - start);
  }
  return kOk;
}

Status FileStream::begin_writing() {
  if (access_ == Access::ReadOnly) return Condition::WriteRefused;
  std::int64_t pos = base_ + static_cast<std::int64_t>(rpos_);
  if (seekable_) {
    // A file that ends where the writing begins (an empty one) is not cut:
    // on some file systems a cut file is written out at its close.
    if (platform::info_of_descriptor(fd_).size != pos) {
      if (platform::cut_at(fd_, pos) != 0) return write_error(errno);
    }
    if (platform::seek_to(fd_, pos) != 0) return write_error(errno);
  }
  base_ = pos;
  len_ = rpos_ = 0;
  writing_ = true;
  return kOk;
}

Status FileStream::write(const void* src, std::size_t n) {
  if (backend_ == Backend::Closed) return Condition::WriteRefused;
  if (!writing_) {
    if (Status e = begin_writing()) return e;
  }
  const char* in = static_cast<const char*>(src);
  while (n > 0) {
    std::size_t k = std::min(n, write_block_ - len_);
    std::memcpy(buf_.get() + len_, in, k);
    len_ += k;
    in += k;
    n -= k;
    if (len_ == write_block_) {
      if (Status e = flush()) return e;
    }
  }
  return kOk;
}

Status FileStream::put_out(const char* p, std::size_t n) {
  if (backend_ == Backend::Buffer) {
    out_->append(p, n);
    return kOk;
  }
  return quiet_writes_ ? write_fully_quietly(fd_, p, n) : write_fully(fd_, p, n);
}

Status FileStream::flush() {
  if (!writing_ || backend_ == Backend::Closed) return kOk;
  Status e = put_out(buf_.get(), len_);
  if (e.ok()) base_ += static_cast<std::int64_t>(len_);
  len_ = 0;  // what the system refused is lost: it is not tried again at close
  return e;
}

Status FileStream::adopt_for_writing(int fd) {
  const platform::FileInfo st = platform::info_of_descriptor(fd);
  if (st.kind == platform::Kind::Missing) return write_error(errno);
  backend_ = Backend::Descriptor;
  fd_ = fd;
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(kReadBlock);
  window_ = buf_.get();
  adopted_ = true;
  identity_ = st.id;
  seekable_ = false;  // never cut: written from where it stands
  writing_ = true;
  access_ = Access::WriteOnly;
  base_ = 0;
  len_ = rpos_ = 0;
  return kOk;
}

void FileStream::open_memory(std::string_view bytes) {
  backend_ = Backend::Memory;
  memory_ = bytes;
  fd_ = -1;
  created_ = adopted_ = writing_ = at_eof_ = false;
  seekable_ = true;  // its size is known, and any byte of it can be looked at
  access_ = Access::ReadOnly;
  identity_ = {};
  window_ = nullptr;
  base_ = 0;
  len_ = rpos_ = 0;
  clear_until_ = 0;
  ahead_runs_.clear();
  ahead_tail_.clear();
}

void FileStream::open_buffer(std::string& out) {
  backend_ = Backend::Buffer;
  out_ = &out;
  fd_ = -1;
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(kReadBlock);
  window_ = buf_.get();
  created_ = adopted_ = at_eof_ = seekable_ = false;
  writing_ = true;
  access_ = Access::WriteOnly;
  identity_ = {};
  base_ = 0;
  len_ = rpos_ = 0;
}

Status FileStream::close() {
  if (backend_ == Backend::Closed) return kOk;
  Status e = flush();
  const bool own = backend_ == Backend::Descriptor && !adopted_;
  if (own && platform::close_file(fd_) != 0 && e.ok() && errno != EINTR) e = write_error(errno);
  backend_ = Backend::Closed;
  fd_ = -1;
  return e;
}

void FileStream::abandon() {
  if (backend_ == Backend::Descriptor && !adopted_) platform::close_file(fd_);
  backend_ = Backend::Closed;
  fd_ = -1;
}

}  // namespace recio
