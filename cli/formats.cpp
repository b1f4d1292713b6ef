/*
 * Holds a constant table of formats and looks rows up by name or code, by a path's extension, or
 * lists their names for messages. The lookups return pointers into the table, which lasts as long
 * as the program, or nullptr when no row matches.
 */
#include "cli/formats.h"

#include <cctype>
#include <filesystem>

namespace cli {
namespace {

// A code of 0 stands for none: find_format passes over it, so "0" finds neither csv nor svg.
constexpr Format kFormats[] = {
    {FormatId::Y, "y", 1, {".y"}, true, true, true},
    {FormatId::XY, "xy", 2, {".xy"}, true, true, true},
    {FormatId::SixXY, "6xy", 3, {".6xy"}, true, true, true},
    {FormatId::Csv, "csv", 0, {".csv"}, true, true, true},
    {FormatId::Jcamp, "jcamp", 4, {".jdx", ".dx", ".jcamp", ".jcm"}, true, true, true},
    {FormatId::Spc, "spc", 5, {".spc"}, true, true, false},
    {FormatId::Svg, "svg", 0, {".svg"}, false, true, false},
};

bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // std::tolower is undefined for most negative values, hence the casts for bytes above 127.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

const Format* find_format(std::string_view name_or_code) {
  for (const Format& f : kFormats)
    if (same_text(name_or_code, f.name) || (f.code != 0 && name_or_code == std::to_string(f.code))) return &f;
  return nullptr;
}

std::string extension_of(std::string_view path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const std::size_t dot = name.rfind('.');
  // The dot is kept: "a.b.spc" gives ".spc", while ".spc" alone gives nothing.
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

const Format* format_of_name(std::string_view path) {
  const std::string ext = extension_of(path);
  if (ext.empty()) return nullptr;
  for (const Format& f : kFormats)
    for (std::string_view e : f.extensions)
      if (!e.empty() && same_text(ext, e)) return &f;
  return nullptr;
}

std::string format_names() {
  std::string s;
  for (const Format& f : kFormats) {
    if (!s.empty()) s += ", ";
    s += f.name;
  }
  return s;
}

}  // namespace cli
