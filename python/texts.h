// The library's texts and dates as Python's, and back. A text of a file is
// its bytes; Python sees it as the program reads it (a well-formed UTF-8
// sequence its character, any other byte the Latin-1 letter it stands for),
// and a text set from Python is written in UTF-8.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

#include "spcconv/spcconv.h"

namespace spcconv_python {

namespace py = pybind11;

py::str text_of(std::string_view bytes);
// A str as UTF-8 bytes; `what` names the value in the TypeError of anything else.
std::string bytes_of(py::handle text, const char* what);

// A date to the minute as a naive datetime.datetime, None when the file gives none.
py::object datetime_of(const spcconv::Date& d);
// A datetime.datetime (or datetime.date, at midnight) to the minute, or None
// for no date; a day that is no date a file keeps is a ValueError.
spcconv::Date date_of(py::handle value);

// m x 10^e as an exact decimal.Decimal.
py::object decimal_of(const spcconv::Decimal& d);

}  // namespace spcconv_python
