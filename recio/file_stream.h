// One open file seen through a buffer: the open with its fall-backs, the cut
// at the first write, block reads and writes. The file is an operating-system
// file, or bytes in memory read as a file of them is read, or a growing
// buffer written as a file is written (recio/endpoint.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_id.h"
#include "recio/record_reader.h"

namespace recio {

// Unknown opens an existing file or creates it empty; old opens an existing one only.
enum class OpenStatus { Unknown, Old };
enum class Access { ReadWrite, ReadOnly, WriteOnly };
// What the program does with a file. A regular file is opened for reading and
// writing whatever the use, with the fall-backs; a pipe or a device is opened
// for its use only, so that a reader meets the end of a pipe that nobody else
// writes, and a writer waits for its reader, as cat would.
enum class Use { Read, Write };

// A file's identity: two names of one file have one (platform/system.h).
using FileIdentity = platform::FileId;

class FileStream : public ByteSource {
 public:
  // Writes go to the system in blocks of the size the run's profile gives
  // (set_write_block): 1024 bytes unless told otherwise. Reads may take any
  // size, since no byte of any output depends on it: large blocks keep the
  // number of system calls small.
  static constexpr std::size_t kBufferSize = 1024;
  static constexpr std::size_t kReadBlock = 64 * 1024;

  FileStream() = default;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  ~FileStream() override;

  // Opens path by status; a regular file read-write, else read only, else
  // write only (or read only from the start when `access` says so).
  Status open(const std::string& path, OpenStatus status, Use use = Use::Read, Access access = Access::ReadWrite);
  // Takes a descriptor the process already has, for writing from where it
  // stands: nothing is cut, and closing leaves the descriptor open.
  Status adopt_for_writing(int fd);
  // Reads the bytes, which outlive the stream, as a regular file of them.
  void open_memory(std::string_view bytes);
  // Writes to the end of `out`, which outlives the stream: each block as it
  // fills, the rest at the flush or the close.
  void open_buffer(std::string& out);
  FileIdentity identity() const { return identity_; }
  // The size in bytes of a regular file (or of bytes in memory) as it
  // stands; -1 for a pipe, a device or a buffer.
  std::int64_t size() const;

  // Reading. The window [begin, end) receives the next bytes of the file.
  // Returns kOk, kEndOfFile, or a read failure when the system refuses the read.
  Status fill(const char*& begin, const char*& end) override;
  // Copies n bytes; kEndOfFile when fewer were left (*got, when given, tells
  // how many were copied). A text file's bytes end where fill's do.
  Status read_exact(void* dst, std::size_t n, std::size_t* got = nullptr);
  // Text reading stops before a run of Ctrl-Z and NUL bytes that reaches the end
  // of the file; such bytes elsewhere are data.
  void set_text_mode(bool text) { text_ = text; }
  // Text records end with LF instead of CR LF.
  void set_lf_line_ends(bool lf) { line_end_ = lf ? std::string_view("\n") : std::string_view("\r\n"); }
  // Writes in blocks of `size` bytes, at most kReadBlock.
  void set_write_block(std::size_t size) { write_block_ = size < kReadBlock ? size : kReadBlock; }
  // Writes hold back the signals of a closed pipe and a file-size limit
  // (write_fully_quietly).
  void set_quiet_writes(bool quiet) { quiet_writes_ = quiet; }
  // Tells the stream how much of the last window the reader has consumed.
  void consumed(const char* upto) override { rpos_ = static_cast<std::size_t>(upto - window_); }
  bool writing() const { return writing_; }

  // Writing: the first write after opening or reading cuts the file at the
  // current position.
  Status write(const void* src, std::size_t n);
  // A text record: its characters, then CR LF (or LF).
  Status write_line(std::string_view record) {
    const std::size_t n = record.size() + line_end_.size();
    if (writing_ && len_ + n <= write_block_) {  // it fits the buffer as it is
      char* at = buf_.get() + len_;
      std::memcpy(at, record.data(), record.size());
      std::memcpy(at + record.size(), line_end_.data(), line_end_.size());
      len_ += n;
      return len_ == write_block_ ? flush() : kOk;
    }
    Status e = write(record.data(), record.size());
    return e ? e : write(line_end_.data(), line_end_.size());
  }
  Status flush();
  // A record put into the buffer by its writer (a compiled layout): room for
  // at most n characters and the line end, or nullptr when the buffer has
  // less (or the file is not being written yet), where write_line takes the
  // record instead. end_record then puts the line end after the characters,
  // which end at `end`, with the blocks exactly as write_line makes them.
  char* record_room(std::size_t n) {
    return writing_ && len_ + n + line_end_.size() <= write_block_ ? buf_.get() + len_ : nullptr;
  }
  Status end_record(char* end) {
    *end++ = line_end_[0];
    if (line_end_.size() == 2) *end++ = line_end_[1];
    len_ = static_cast<std::size_t>(end - buf_.get());
    return len_ == write_block_ ? flush() : kOk;
  }

  // Writes out the buffer and closes the handle.
  Status close();
  // Closes without writing anything more (after a fatal report, failures ignored).
  void abandon();

 private:
  enum class Backend : std::uint8_t { Closed, Descriptor, Memory, Buffer };

  Status begin_writing();
  Status refill_buffer();
  Status put_out(const char* p, std::size_t n);
  bool padding_reaches_end(std::size_t from);
  bool stream_padding_reaches_end();
  std::size_t take_ahead(char* dst, std::size_t n);

  // A pipe cannot be read twice: the bytes read ahead to find out whether a
  // run of Ctrl-Z and NUL bytes reaches its end are kept as runs of one byte
  // value (the padding) and the bytes after them, and handed out before the
  // pipe is read again.
  static constexpr std::uint64_t kLookahead = 1 << 20;  // longer runs are data
  static constexpr std::size_t kMaxRuns = 4096;
  std::vector<std::pair<char, std::uint64_t>> ahead_runs_;
  std::string ahead_tail_;

  Backend backend_ = Backend::Closed;
  int fd_ = -1;
  std::string_view memory_;   // Memory: the bytes
  std::string* out_ = nullptr;  // Buffer: where the blocks go
  bool created_ = false;
  bool seekable_ = false;
  bool text_ = false;
  bool writing_ = false;
  bool at_eof_ = false;
  bool adopted_ = false;  // the descriptor is the process's: close leaves it open
  bool quiet_writes_ = false;
  std::string_view line_end_ = "\r\n";
  std::size_t write_block_ = kBufferSize;
  Access access_ = Access::ReadWrite;
  FileIdentity identity_;
  // Left uninitialised: a page is touched only when data reaches it. Bytes
  // in memory are read where they are, and need none.
  std::unique_ptr<char[]> buf_;
  const char* window_ = nullptr;  // the bytes read: buf_, or the memory at base_
  std::int64_t base_ = 0;       // file offset of window_[0], or of buf_[0] when writing
  std::size_t len_ = 0;   // bytes held in the window (read data) or in buf_ (pending writes)
  std::size_t rpos_ = 0;  // bytes of the window consumed by the reader
  std::int64_t clear_until_ = 0; // bytes before this offset are known not to be end padding
};

}  // namespace recio
