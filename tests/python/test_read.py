"""Reading: every real file of other software reads as the command line
reads it, bit for bit; bytes read as the file they hold; one spectrum or
all; the points are numpy's float32 arrays over the library's storage."""

import os
import pathlib
import warnings

import numpy as np
import pytest

from helpers import csv_points, info_lines, same_as_csv, same_bits, same_lines

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"


def command_line_csv(program, tmp_path, path, count):
    """The points of each spectrum as the command line writes them to csv."""
    r = program("--spectrum", "all", "-t", "csv", "-o", tmp_path / "out.csv", path)
    assert r.returncode == 0, r.stderr
    if count == 1:
        names = ["out.csv"]
    else:
        width = len(str(count))
        names = [f"out-{k:0{width}d}.csv" for k in range(1, count + 1)]
    return [csv_points((tmp_path / n).read_text()) for n in names]


def test_every_real_file_reads_as_the_command_line_reads_it(spcconv, program, realdata, tmp_path):
    for path in realdata:
        out = tmp_path / pathlib.Path(path).name
        out.mkdir()
        try:
            with warnings.catch_warnings():
                warnings.simplefilter("ignore", spcconv.Note)
                spectra = spcconv.read(path, spectrum="all")
        except spcconv.Error as e:  # a file it refuses, the command line refuses alike
            r = program("-t", "csv", "-o", out / "out.csv", path)
            assert r.stderr == f"spcconv: {e}\n", path
            continue
        count = int(spcconv.info(path)["spectra"])
        assert len(spectra) == count, path
        for k, (s, (x, y)) in enumerate(zip(spectra, command_line_csv(program, out, path, count)), 1):
            assert s.x.dtype == np.float32 and s.y.dtype == np.float32
            assert same_as_csv(s.x, x), f"{path} spectrum {k}: x"
            assert same_as_csv(s.y, y), f"{path} spectrum {k}: y"
        # What --info prints, line for line.
        r = program("--info", path)
        assert same_lines(info_lines(spcconv.info(path)), r.stdout.splitlines()), path


def test_bytes_read_as_the_file_they_hold(spcconv, realdata):
    for path in realdata[:4] + [str(EXAMPLES / "PS.XY"), str(EXAMPLES / "PS.SPC")]:
        data = pathlib.Path(path).read_bytes()
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", spcconv.Note)
            try:
                from_file = spcconv.read(path, spectrum="all")
            except spcconv.Error:
                continue
            name = os.path.basename(path)
            for source in (data, bytearray(data), memoryview(data)):
                from_bytes = spcconv.read(source, spectrum="all", name=name)
                assert len(from_bytes) == len(from_file)
                for a, b in zip(from_file, from_bytes):
                    assert same_bits(a.x, b.x) and same_bits(a.y, b.y), path
                    assert a.description == b.description, path
            # A format given tells what the name does not.
            fmt = "spc" if path.lower().endswith(".spc") else "xy" if path.endswith(".XY") else "jcamp"
            assert same_bits(spcconv.read(data, fmt, spectrum="all")[0].y, from_file[0].y)
    # A path may be a pathlib.Path.
    assert same_bits(spcconv.read(EXAMPLES / "PS.XY").y, spcconv.read(str(EXAMPLES / "PS.XY")).y)


def spectra_in(spcconv, path):
    try:
        return int(spcconv.info(path)["spectra"])
    except spcconv.Error:  # 2-D data
        return 0


def test_one_spectrum_or_all(spcconv, realdata):
    multifiles = [p for p in realdata if spectra_in(spcconv, p) > 1]
    assert multifiles, "the real files hold a multifile"
    path = multifiles[0]
    every = spcconv.read(path, spectrum="all")
    assert isinstance(every, list) and len(every) == int(spcconv.info(path)["spectra"])
    for n in (1, 2, len(every)):
        s = spcconv.read(path, spectrum=n)
        assert same_bits(s.x, every[n - 1].x) and same_bits(s.y, every[n - 1].y)
        assert s.description == every[n - 1].description
    # The first by default, with a note of the others.
    with pytest.warns(spcconv.Note, match=f"holds {len(every)} spectra; the first is read"):
        first = spcconv.read(path)
    assert same_bits(first.y, every[0].y)
    with warnings.catch_warnings():
        warnings.simplefilter("error", spcconv.Note)
        spcconv.read(path, spectrum=1)  # asked for: no note
    for beyond in (0, len(every) + 1):
        with pytest.raises(spcconv.Error):
            spcconv.read(path, spectrum=beyond)
    # A file of one spectrum: "all" is a list of one.
    assert len(spcconv.read(EXAMPLES / "PS.XY", spectrum="all")) == 1


def test_points_are_float32_arrays_over_the_library_storage(spcconv):
    s = spcconv.read(EXAMPLES / "PS.SPC")
    for a in (s.x, s.y):
        assert a.dtype == np.float32 and a.ndim == 1 and len(a) == len(s) == 11
        assert a.flags.c_contiguous and not a.flags.owndata  # the library's storage, not a copy
    assert s.x is s.x and s.y is s.y
    assert not s.x.flags.writeable and s.y.flags.writeable
    with pytest.raises(ValueError):
        s.x[0] = 1
    # The ordinates belong to the spectrum: a change is what is written.
    s.y[0] = 7.5
    assert spcconv.read(spcconv.write(None, s, "spc"), "spc").y[0] == np.float32(7.5)
    # The arrays outlive the spectrum.
    y = spcconv.read(EXAMPLES / "PS.XY").y
    assert y.tolist()[:2] == [0.125, 0.25]


def test_even_axis_ends_as_the_file_defines_them(spcconv):
    y = spcconv.read(EXAMPLES / "PS.Y")
    assert y.even and y.axis == "defined"
    assert (y.x_first, y.x_last) == (1600.0, 1500.0)
    assert isinstance(y.x_first, float)
    assert str(y.x_first_decimal) == "1600.000" and str(y.x_last_decimal) == "1500.000"  # as the Y header writes them
    xy = spcconv.read(EXAMPLES / "PS.XY")
    assert xy.even and xy.axis == "fitted"
    spc = spcconv.read(EXAMPLES / "PS.SPC")  # the old format's binary32 ends, no decimals
    assert spc.axis == "defined" and spc.x_first_decimal is None and spc.x_first == 1600.0
