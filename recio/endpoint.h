// What an open connects a unit to: a file by its name, as every open always
// did; bytes in memory, read as a file of those bytes is read; a growing
// buffer, written as a file is written; or a descriptor the caller holds,
// written from where it stands and left open. So a reader and a writer need
// no file between them and their caller's bytes, and an output the caller
// created (a temporary file) is reached through its descriptor, never again
// through its name. The name is what an open of a path opens, and what
// reports and messages call any of them.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace recio {

class Endpoint {
 public:
  enum class Kind { Path, Bytes, Buffer, Descriptor };

  // A file by its name (blank: the missing-name procedure asks for one).
  Endpoint(std::string_view path) : name_(path) {}
  Endpoint(const std::string& path) : name_(path) {}
  Endpoint(const char* path) : name_(path) {}

  // The bytes, which must outlive the unit's connection, read as a file that
  // holds them.
  static Endpoint bytes(std::string name, std::string_view data) {
    Endpoint e(Kind::Bytes, std::move(name));
    e.data_ = data;
    return e;
  }
  // What is written is appended to `out`, block by block, and whole when the
  // unit is closed.
  static Endpoint buffer(std::string name, std::string& out) {
    Endpoint e(Kind::Buffer, std::move(name));
    e.out_ = &out;
    return e;
  }
  // Written through fd from where it stands, never cut; the close leaves it open.
  static Endpoint descriptor(std::string name, int fd) {
    Endpoint e(Kind::Descriptor, std::move(name));
    e.fd_ = fd;
    return e;
  }

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  std::string_view data() const { return data_; }
  std::string* out() const { return out_; }
  int fd() const { return fd_; }

 private:
  Endpoint(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}

  Kind kind_ = Kind::Path;
  std::string name_;
  std::string_view data_;
  std::string* out_ = nullptr;
  int fd_ = -1;
};

}  // namespace recio
