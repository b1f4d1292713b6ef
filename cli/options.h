// The command line's options, as the user gives them: parsed into what to do
// and the inputs, or the reason the line is wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/formats.h"
#include "spectrum/selection.h"
#include "svg/svg_writer.h"

namespace cli {

struct Options {
  enum class Action { Convert, Info, Help, Version };
  Action action = Action::Convert;
  const Format* from = nullptr;        // -f: the format of every input
  const Format* to = nullptr;          // -t: the output format
  std::optional<std::string> output;   // -o: the one output ("-": standard output)
  std::optional<std::string> folder;   // -d: where the outputs of -t go
  std::optional<std::string> memo;     // -m
  std::optional<spectrum::Selection> spectrum;  // --spectrum N | all
  bool old_spc = false;                // --spc-format old
  int width = svg::kDefaultWidth, height = svg::kDefaultHeight;  // --size WxH of a plot
  std::optional<std::string> x_units, y_units;  // --x-units, --y-units: a unit's short name or any words
  std::vector<std::string> inputs;     // "-": standard input
};

struct Parsed {
  Options options;
  std::string error;  // empty when the line is right
};

// Parses the arguments after the program's name.
Parsed parse_options(std::span<const std::string> args);

}  // namespace cli
