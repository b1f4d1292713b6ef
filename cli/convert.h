// One conversion of the command line: the spectra its input holds, what the
// output format can keep of them, and the writing of each output file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/formats.h"
#include "recio/runtime.h"
#include "spc/unit_pool.h"
#include "spectrum/selection.h"
#include "spectrum/spectrum.h"
#include "svg/svg_writer.h"

namespace cli {

// The units of the command line's readers and writers.
constexpr int kInputUnit = 5;
constexpr int kOutputUnit = 6;

// What the options say of the output.
struct WriteOptions {
  bool old_spc = false;
  int width = svg::kDefaultWidth, height = svg::kDefaultHeight;
  std::string title;                // a plot's title when the spectrum has none: the input's name
};

// Reads the spectra that `which` selects from the file at `path`; returns
// how many the file holds. A spectrum beyond them is refused.
std::int32_t read_input(recio::Runtime& rt, spc::UnitPool& pool, const Format& from, const std::string& path,
                        spectrum::Selection which, std::vector<spectrum::Spectrum>& out);

// --x-units and --y-units: the units the user states, replacing what the
// input says of them (see spectrum::state_x_unit).
void state_units(spectrum::Description& d, const std::optional<std::string>& x, const std::optional<std::string>& y);

// -m: the title the user states, replacing the input's memo or title; a note
// when the output format holds no title, empty when it does.
std::string state_title(const Format& to, std::span<spectrum::Spectrum> spectra, const std::string& memo);

// Why the output format cannot keep these spectra; empty when it can.
std::string cannot_keep(const Format& to, std::span<const spectrum::Spectrum> spectra, const WriteOptions& o);

// Writes the spectra through the descriptor fd, a temporary file that the
// caller created and puts in place when this returns; `name` stands for it in
// the writers' opens and in their reports, and is never opened. Returns the
// writer's notes: what the output cut or does not hold.
std::vector<std::string> write_output(recio::Runtime& rt, spc::UnitPool& pool, const Format& to, const std::string& name, int fd,
                  std::span<const spectrum::Spectrum> spectra, const WriteOptions& o);

// After a failed conversion nothing of it stays connected, and memory is set
// aside again for the next one.
void recover_after_failure(recio::Runtime& rt);

// How many neighbouring abscissae a text layout with three decimals shows
// alike (0 for a format that keeps every digit).
std::int64_t abscissae_shown_alike(const Format& to, const spectrum::Spectrum& s);

}  // namespace cli
