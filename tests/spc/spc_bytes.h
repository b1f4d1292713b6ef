// SPC files made byte by byte for the tests: the old format and the new one
// in either byte order, with the header fields, stored abscissae and data
// words a test chooses.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace spcconv_test {

inline std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s.push_back(static_cast<char>(x));
  return s;
}

// An unsigned number of `size` bytes, least or most significant byte first.
inline std::string number(std::uint64_t v, int size, bool big = false) {
  std::string s(static_cast<std::size_t>(size), '\0');
  for (int i = 0; i < size; ++i) s[static_cast<std::size_t>(big ? size - 1 - i : i)] = static_cast<char>(v >> (8 * i));
  return s;
}
inline std::string f32(float f, bool big = false) { return number(std::bit_cast<std::uint32_t>(f), 4, big); }
inline std::string f64(double d, bool big = false) { return number(std::bit_cast<std::uint64_t>(d), 8, big); }

inline std::string floats(const std::vector<float>& v, bool big = false) {
  std::string s;
  for (float x : v) s += f32(x, big);
  return s;
}

// An old-format data word: the 32-bit integer with its high word first, each word little-endian.
inline std::string word(std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  return number(u >> 16, 2) + number(u & 0xffff, 2);
}

// An old-format file with the given header values and data words (or, with
// `data` given, those bytes after the header).
inline std::string old_spc(int iexp, float count, float first, float last, std::initializer_list<std::int32_t> words,
                           int flags = 0, int version = 0x4D) {
  std::string s = bytes({flags, version}) + number(static_cast<std::uint16_t>(iexp), 2);
  s += f32(count) + f32(first) + f32(last);
  s += bytes({1, 0, 0, 0, 0, 0, 0, 0});
  s += "  .00   " + std::string(32, '\0') + std::string(130, ' ') + std::string(62, '\0');
  for (std::int32_t v : words) s += word(v);
  return s;
}

// A new-format file: the 512-byte header, then the first spectrum where its
// flags put it (shared abscissae, subheader, ordinates; or, with X-Y pairs of
// its own, subheader, abscissae, ordinates).
struct NewSpc {
  int flags = 0;
  int fexp = 0;
  std::uint32_t fnpts = 0;
  double first = 0.0, last = 0.0;
  int subexp = 0;
  std::uint32_t subnpts = 0;
  std::vector<float> xs{};    // stored abscissae
  enum Kind { I32, I16, F32 };
  Kind kind = I32;
  std::vector<double> ys{};   // the stored integers, or floats
  std::string after{};        // bytes after the spectrum: further spectra, a log block

  std::string file(bool big = false) const {
    std::string h(512, '\0');
    h[0] = static_cast<char>(flags);
    h[1] = static_cast<char>(big ? 0x4C : 0x4B);
    h[3] = static_cast<char>(fexp);
    h.replace(4, 4, number(fnpts, 4, big));
    h.replace(8, 8, f64(first, big));
    h.replace(16, 8, f64(last, big));
    h.replace(24, 4, number(1, 4, big));  // one subfile
    h[28] = 1;                            // cm-1
    std::string sub(32, '\0');
    sub[1] = static_cast<char>(subexp);
    sub.replace(16, 4, number(subnpts, 4, big));
    std::string x = floats(xs, big), y;
    for (double v : ys) {
      if (kind == I32) y += number(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)), 4, big);
      if (kind == I16) y += number(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2, big);
      if (kind == F32) y += f32(static_cast<float>(v), big);
    }
    return h + ((flags & 0x40) ? sub + x : x + sub) + y + after;
  }
};

// A subfile of a multi-spectrum file: its subheader's exponent, count and Z
// value, its own abscissae (X-Y pairs only) and its ordinates.
struct Subfile {
  int subexp = 0;
  std::uint32_t subnpts = 0;
  float z = 0.0f;
  std::vector<float> xs{};
  NewSpc::Kind kind = NewSpc::I32;
  std::vector<double> ys{};
};

// Integers of 32 or 16 bits, or floats, in the byte order given; `words`
// stores 32-bit integers as the old format does, high word first.
inline std::string ordinates(NewSpc::Kind kind, const std::vector<double>& ys, bool big = false, bool words = false) {
  std::string y;
  for (double v : ys) {
    if (kind == NewSpc::I32)
      y += words ? word(static_cast<std::int32_t>(v)) : number(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)), 4, big);
    if (kind == NewSpc::I16) y += number(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2, big);
    if (kind == NewSpc::F32) y += f32(static_cast<float>(v), big);
  }
  return y;
}

inline std::string subheader(const Subfile& s, int index, bool big = false) {
  std::string sub(32, '\0');
  sub[1] = static_cast<char>(s.subexp);
  sub.replace(2, 2, number(static_cast<std::uint16_t>(index), 2, big));
  sub.replace(4, 4, f32(s.z, big));
  sub.replace(16, 4, number(s.subnpts, 4, big));
  return sub;
}

// A new-format file of several subfiles: the header (fnsub the count of
// subfiles unless given), the shared abscissae, then each subfile.
struct NewMulti {
  int flags = 0x04;
  int fexp = 0;
  std::uint32_t fnpts = 0;
  double first = 0.0, last = 0.0;
  std::vector<float> xs{};  // shared abscissae
  std::vector<Subfile> subs{};
  long fnsub = -1;

  std::string file(bool big = false) const {
    std::string h = NewSpc{.flags = flags, .fexp = fexp, .fnpts = fnpts, .first = first, .last = last}.file(big).substr(0, 512);
    h.replace(24, 4, number(fnsub >= 0 ? static_cast<std::uint32_t>(fnsub) : subs.size(), 4, big));
    std::string f = h + floats(xs, big);
    for (std::size_t i = 0; i < subs.size(); ++i)
      f += subheader(subs[i], static_cast<int>(i), big) + floats(subs[i].xs, big) + ordinates(subs[i].kind, subs[i].ys, big);
    return f;
  }
};

// An old-format multi-file: the header's spectrum (its subheader inside the
// header), then a block of subheader and ordinates for each further subfile.
inline std::string old_multi(int flags, int iexp, const std::vector<double>& first_ys, float z1,
                             const std::vector<Subfile>& more, float first = 1.0f, float last = 2.0f) {
  const NewSpc::Kind kind = flags & 1 ? NewSpc::I16 : NewSpc::I32;
  std::string f = old_spc(iexp, static_cast<float>(first_ys.size()), first, last, {}, flags);
  f.replace(224, 32, subheader({.subexp = iexp, .z = z1}, 0));
  f += ordinates(kind, first_ys, false, true);
  for (std::size_t i = 0; i < more.size(); ++i)
    f += subheader(more[i], static_cast<int>(i + 1)) + ordinates(more[i].kind == NewSpc::F32 ? NewSpc::F32 : kind, more[i].ys, false, true);
  return f;
}

// The texts of a new-format header (`file`'s first 512 bytes): its memo,
// resolution and instrument, and, where either is given, the axis labels
// with the flag that says the header names its axes in words; each cut to
// its field.
struct SpcTexts {
  std::string memo{}, resolution{}, instrument{}, x_label{}, y_label{};
};
inline std::string with_texts(std::string file, const SpcTexts& t) {
  auto put = [&](std::size_t at, std::size_t size, const std::string& text) {
    file.replace(at, size, (text + std::string(size, '\0')).substr(0, size));
  };
  put(88, 130, t.memo);
  put(36, 9, t.resolution);
  put(45, 9, t.instrument);
  if (!t.x_label.empty() || !t.y_label.empty()) {
    put(218, 30, t.x_label + '\0' + t.y_label);
    file[0] = static_cast<char>(file[0] | 0x20);
  }
  return file;
}

}  // namespace spcconv_test
