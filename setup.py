"""The Python module spcconv, built by pip from this source tree.

It compiles the library's sources (the folders the library is made of,
each file its CMakeLists.txt names) and python/, the binding, into one
extension module, with the project's flags: C++20, no contraction into fused
multiply-add, rounding as the program rounds, so that its results are the
program's bits. No network is needed: pybind11, numpy and setuptools are
Debian's (see the README's "From Python").
"""

import pathlib
import re
import sys

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension
from setuptools import setup

ROOT = pathlib.Path(__file__).resolve().parent
# The folders of the library, as spcconv/CMakeLists.txt gathers them.
LIBRARY = ("platform", "recio", "spectrum", "columns", "spc", "jcamp", "svg", "spcconv")


def library_sources(folder):
    """The sources of spcconv_library(FOLDER SOURCES ... [USES ...]) in FOLDER/CMakeLists.txt."""
    if folder == "platform":  # one file for each system, as platform/CMakeLists.txt chooses
        return ["platform/windows.cpp" if sys.platform == "win32" else "platform/posix.cpp"]
    text = (ROOT / folder / "CMakeLists.txt").read_text()
    call = re.search(r"spcconv_library\(\s*" + folder + r"\s+SOURCES\s+([^)]*?)(?:\s+USES\s[^)]*)?\)", text)
    if not call:
        raise RuntimeError(f"{folder}/CMakeLists.txt names no sources of the {folder} library")
    return [f"{folder}/{name}" for name in call.group(1).split()]


def project_version():
    found = re.search(r"project\(spcconv VERSION (\S+)", (ROOT / "CMakeLists.txt").read_text())
    return found.group(1)


VERSION = project_version()
SOURCES = [source for folder in LIBRARY for source in library_sources(folder)]
SOURCES += ["python/module.cpp", "python/points.cpp", "python/spectrum_type.cpp", "python/texts.cpp"]

# Compiles the sources side by side (SPCCONV_JOBS=N to choose how many; all cores by default).
ParallelCompile("SPCCONV_JOBS", default=0).install()

setup(
    version=VERSION,
    packages=[],  # the module alone: none of the folders is a Python package
    py_modules=[],
    ext_modules=[
        Pybind11Extension(
            "spcconv",
            sorted(SOURCES),
            include_dirs=[str(ROOT)],
            define_macros=[("SPCCONV_VERSION", f'"{VERSION}"')],
            cxx_std=20,
            extra_compile_args=["-ffp-contract=off", "-frounding-math"],
        )
    ],
    # Beside the CMake build trees, never in them.
    options={"build": {"build_base": "build-python"}, "egg_info": {"egg_base": "build-python"}},
)
