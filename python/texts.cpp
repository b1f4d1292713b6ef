/*
 * Carries texts, dates and decimals between the library's values and Python objects, keeping no
 * state between calls. A text from a file goes first to Python's strict UTF-8 decoder and, if that
 * refuses it, through a character-by-character reading. Dates pass through Python's datetime
 * module, with None standing for an unknown date in both directions. Values coming from Python are
 * checked, and a wrong type or an unusable day is raised as a Python exception.
 */
#include "python/texts.h"

#include <Python.h>

#include <string>
#include <vector>

#include "recio/text_characters.h"
#include "spectrum/dates.h"

namespace spcconv_python {

py::str text_of(std::string_view bytes) {
  // Most texts are UTF-8 throughout: Python's strict decoder takes the same
  // sequences as the program's reading (no overlong form, no surrogate).
  if (PyObject* s = PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "strict"))
    return py::reinterpret_steal<py::str>(s);
  // The refused decode left a Python exception set; it must be gone before a normal result is
  // returned.
  PyErr_Clear();
  std::vector<Py_UCS4> codes;
  codes.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    // The bytes 41 E9 42 fail the strict decoder and become three characters here, E9 as U+00E9.
    const recio::Character c = recio::character_at(bytes, i);
    codes.push_back(static_cast<Py_UCS4>(c.code));
    i += c.size;
  }
  PyObject* s = PyUnicode_FromKindAndData(PyUnicode_4BYTE_KIND, codes.data(), static_cast<Py_ssize_t>(codes.size()));
  if (!s) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(s);
}

std::string bytes_of(py::handle text, const char* what) {
  if (!py::isinstance<py::str>(text))
    throw py::type_error(std::string(what) + " is a str, not " + std::string(py::str(py::type::of(text).attr("__name__"))));
  return text.cast<std::string>();
}

py::object datetime_of(const spcconv::Date& d) {
  if (!d.known()) return py::none();
  try {
    return py::module_::import("datetime").attr("datetime")(d.year, d.month, d.day, d.hour, d.minute);
  } catch (const py::error_already_set&) {  // fields no reader gives: they name no day
    return py::none();
  }
}

spcconv::Date date_of(py::handle value) {
  if (value.is_none()) return {};
  const py::module_ datetime = py::module_::import("datetime");
  if (!py::isinstance(value, datetime.attr("date")))
    throw py::type_error("date is a datetime.datetime or None, not " +
                         std::string(py::str(py::type::of(value).attr("__name__"))));
  const auto get = [&](const char* name) { return value.attr(name).cast<long long>(); };
  long long hour = 0, minute = 0;  // a datetime.date is its midnight
  // A datetime is also a date, so both pass the check above; seconds and any time zone are not
  // read.
  if (py::isinstance(value, datetime.attr("datetime"))) {
    hour = get("hour");
    minute = get("minute");
  }
  const spectrum::Date d = spectrum::calendar_date(get("year"), get("month"), get("day"), hour, minute);
  if (!d.known())
    throw py::value_error(std::string(py::str(value)) +
                          " is no date a file keeps: a day from 1900 to 2099 (but 1969-12-31 and 1970-01-01, which "
                          "files carry where they mean none), or None");
  return {d.year, d.month, d.day, d.hour, d.minute};
}

py::object decimal_of(const spcconv::Decimal& d) {
  // m = 1234 and e = -2 make the text 1234E-2, which is exactly 12.34; no binary fraction comes
  // between.
  return py::module_::import("decimal").attr("Decimal")(std::to_string(d.m) + "E" + std::to_string(d.e));
}

}  // namespace spcconv_python
