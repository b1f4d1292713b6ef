#include "cli/output_file.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "cli/plan.h"
#include "platform/system.h"
#include "recio/os_write.h"
#include "recio/process.h"

namespace cli {
namespace {

// The temporary files a signal must remove. The handler only reads it: each
// slot holds a name allocated before it is published, or nullptr.
constexpr int kSlots = 1 << 14;
std::atomic<char*> g_pending[kSlots];
std::atomic<int> g_used{0};

// Publishes a copy of the name and returns its slot (-1 when the table is
// full). The copy is the buffer the temporary file's name is made in, so that no moment passes
// between the file's creation and the handler's knowing of it.
int publish(const std::string& path) {
  char* copy = static_cast<char*>(std::malloc(path.size() + 1));
  if (!copy) return -1;
  std::memcpy(copy, path.c_str(), path.size() + 1);
  for (int i = 0; i < kSlots; ++i) {
    char* expected = nullptr;
    if (g_pending[i].compare_exchange_strong(expected, copy)) {
      for (int used = g_used.load(); used <= i && !g_used.compare_exchange_weak(used, i + 1);) {
      }
      return i;
    }
  }
  std::free(copy);
  return -1;
}

void unpublish(int slot) {
  if (slot >= 0) std::free(g_pending[slot].exchange(nullptr));
}

// What the end of the process by a signal or a console event does first.
void remove_pending() {
  const int used = g_used.load();
  for (int i = 0; i < used; ++i)
    if (char* p = g_pending[i].load()) platform::remove_name(p);
}

std::string system_reason(const std::string& what) { return what + ": " + platform::error_words(errno); }

// Why a descriptor cannot take the output: closed (before the start too,
// though the null device stands in for it now) or open for reading only.
std::string cannot_write_to(int fd) {
  if (recio::closed_at_start(fd) || !platform::descriptor_writes(fd))
    return recio::describe({recio::Condition::WriteRefused, EBADF});
  return {};
}

}  // namespace

OutputFile::OutputFile(std::string destination) : destination_(std::move(destination)) {
  namespace fs = std::filesystem;
  const std::string scratch = platform::scratch_folder();
  if (std::optional<int> fd = descriptor_named(destination_)) {
    direct_ = *fd;
    failure_ = cannot_write_to(direct_);
    if (failure_.empty()) create(scratch, "output", false);
    return;
  }
  std::string target = destination_;
  if (platform::is_link(target)) {
    // A link to a file replaces that file, in its own folder; one that leads
    // nowhere is not followed (a new file would appear where it points).
    target = platform::resolved(destination_);
    if (target.empty()) {
      failure_ = errno == ENOENT ? "a symbolic link to a file that does not exist: nothing is written through it"
                                 : system_reason("cannot follow the symbolic link");
      return;
    }
  }
  target_ = target;
  const platform::Kind kind = platform::info_of(target).kind;
  if (kind == platform::Kind::Other) {  // a device, a FIFO, a socket: written to, never replaced
    create(scratch, "output", false);
    return;
  }
  // A file the user may not write is not replaced, as cp does not replace it
  // (root may write every file, and replaces it).
  if (kind != platform::Kind::Missing && platform::read_only(target)) {
    failure_ = "the file is read-only: it is not replaced";
    return;
  }
  replace_ = true;
  const fs::path p = platform::path_of(target);
  create(p.has_parent_path() ? platform::name_of(p.parent_path()) : ".", platform::name_of(p.filename()), true);
}

// Creates the temporary file in the folder, named after the base when the
// folder's names are long enough for that; an unnamed one is unlinked at
// once, and no signal or crash can leave it behind.
void OutputFile::create(const std::string& folder, const std::string& base, bool named) {
  const std::string suffix = ".spcconv-XXXXXX";
  const bool fits = 1 + base.size() + suffix.size() <= platform::longest_name(folder);
  std::string pattern = folder + "/" + (fits ? "." + base : std::string()) + suffix;
  slot_ = publish(pattern);
  char* name = slot_ >= 0 ? g_pending[slot_].load() : pattern.data();
  fd_ = platform::create_temporary(name, named);
  if (fd_ < 0) {
    failure_ = system_reason("cannot create a file in " + folder);
    unpublish(slot_);
    slot_ = -1;
    return;
  }
  temporary_ = name;
  if (!named) {
    unpublish(slot_);
    slot_ = -1;
  }
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : destination_(std::move(other.destination_)),
      target_(std::move(other.target_)),
      direct_(other.direct_),
      replace_(other.replace_),
      temporary_(std::exchange(other.temporary_, {})),
      fd_(std::exchange(other.fd_, -1)),
      id_(other.id_),
      failure_(std::move(other.failure_)),
      note_(std::move(other.note_)),
      slot_(std::exchange(other.slot_, -1)) {}

std::string OutputFile::finish() {
  if (!replace_ || fd_ < 0) return {};
  std::string reason = platform::take_attributes(fd_, target_, note_);
  const platform::FileInfo mine = platform::info_of_descriptor(fd_);
  if (reason.empty() && mine.kind == platform::Kind::Missing) reason = system_reason("cannot examine the output");
  id_ = mine.id;
  if (platform::close_file(fd_) != 0 && reason.empty() && errno != EINTR)
    reason = recio::describe(recio::write_error(errno));
  fd_ = -1;
  if (!reason.empty()) discard();
  return reason;
}

std::string OutputFile::commit() {
  if (replace_ && fd_ >= 0) {
    if (std::string why = finish(); !why.empty()) return why;
  }
  std::string reason;
  if (!replace_) {
    reason = copy_out();
  } else {
    // The name is the temporary file's still, unless someone who may change
    // the folder has replaced it: then nothing is put in place.
    switch (platform::rename_over(temporary_, id_, target_)) {
      case platform::Placed::Done: break;
      case platform::Placed::Swapped:
        reason = "its temporary file was replaced by another meanwhile (others may change the folder): it is not put in place";
        break;
      case platform::Placed::Failed: reason = system_reason("cannot put the output in place"); break;
    }
    if (reason.empty()) {
      unpublish(slot_);
      slot_ = -1;
      temporary_.clear();
      return reason;
    }
  }
  discard();
  return reason;
}

// Copies the finished temporary file to its descriptor or device, from where
// the descriptor stands (a report appended to a file by the shell).
std::string OutputFile::copy_out() {
  int out = direct_;
  if (out < 0) {
    out = platform::open_file(target_, platform::Open::Write);
    if (out < 0) return system_reason("cannot write to it");
    const platform::Kind kind = platform::info_of_descriptor(out).kind;
    if (kind == platform::Kind::Missing || kind == platform::Kind::Regular) {
      platform::close_file(out);
      return "it was replaced by a regular file meanwhile: nothing is written to it";
    }
  }
  std::string reason;
  char buf[64 * 1024];
  for (std::int64_t at = 0;;) {
    long long n = platform::read_at(fd_, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = system_reason("cannot read the finished output");
      break;
    }
    if (n == 0) break;
    if (recio::Status e = recio::write_fully(out, buf, static_cast<std::size_t>(n))) {
      reason = recio::describe(e);
      break;
    }
    at += n;
  }
  if (out != direct_ && platform::close_file(out) != 0 && reason.empty() && errno != EINTR)
    reason = recio::describe(recio::write_error(errno));
  return reason;
}

void OutputFile::discard() {
  if (fd_ >= 0) platform::close_file(fd_);
  fd_ = -1;
  if (replace_ && !temporary_.empty()) platform::remove_name(temporary_.c_str());  // the others have no name
  temporary_.clear();
  unpublish(slot_);
  slot_ = -1;
}

void OutputFile::remove_on_signals() { platform::before_ending(remove_pending); }

}  // namespace cli
