// spcconv.Spectrum: the points as numpy arrays beside the library's
// spectrum, which holds the axis, its ends and the description whole.
#pragma once

#include <pybind11/pybind11.h>

#include <vector>

#include "python/points.h"
#include "spcconv/spcconv.h"

namespace spcconv_python {

struct PythonSpectrum {
  Points x, y;            // x read-only: a new x is set whole, and makes the axis undecided
  spcconv::Spectrum rest;  // the axis, its ends and the description; its x and y are empty
};

// A spectrum read: its points move into the arrays.
PythonSpectrum python_spectrum(spcconv::Spectrum&& s);
// The library's spectrum of it, its points copied.
spcconv::Spectrum library_spectrum(const PythonSpectrum& s);

void bind_spectrum(py::module_& m);

}  // namespace spcconv_python
