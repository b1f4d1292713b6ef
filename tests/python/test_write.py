"""Writing: what is written and read back keeps every bit and the
description; bytes out are the file the command line writes; a spectrum
made of numpy arrays writes as a file's; the options are the command line's."""

import pathlib
import warnings

import numpy as np
import pytest

from helpers import same_bits

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"

# What a written file tells of itself, not of the spectrum.
OF_THE_FILE = ("file_format", "file_version", "flags", "date_text")


def description(s, sort_records=False):
    d = {k: v for k, v in s.description.items() if k not in OF_THE_FILE}
    if sort_records:  # the JCAMP-DX writer puts ORIGIN and OWNER where JCAMP-DX has them
        d["records"] = sorted(d["records"])
    return d


def test_written_and_read_back_every_bit_and_the_description(spcconv, realdata):
    for path in realdata:
        try:
            with warnings.catch_warnings():
                warnings.simplefilter("ignore", spcconv.Note)
                spectra = spcconv.read(path, spectrum="all")
        except spcconv.Error:
            continue  # a file no format of the program reads (2-D data)
        jcamp = not path.lower().endswith(".spc")
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", spcconv.Note)
            if jcamp:  # one spectrum a JCAMP-DX file of its own
                back = [spcconv.read(spcconv.write(None, s, "jcamp"), name="back.jdx") for s in spectra]
            else:  # an SPC file of them all
                back = spcconv.read(spcconv.write(None, spectra, "spc"), name="back.spc", spectrum="all")
        assert len(back) == len(spectra), path
        for k, (a, b) in enumerate(zip(spectra, back), 1):
            assert same_bits(a.x, b.x) and same_bits(a.y, b.y), f"{path} spectrum {k}"
            assert (a.even, a.x_first, a.x_last) == (b.even, b.x_first, b.x_last), f"{path} spectrum {k}"
            assert description(a, jcamp) == description(b, jcamp), f"{path} spectrum {k}"


def test_bytes_out_are_the_file_the_command_line_writes(spcconv, program, tmp_path):
    s = spcconv.read(EXAMPLES / "PS.XY")
    for ext in (".y", ".xy", ".6xy", ".csv", ".jdx", ".spc", ".svg"):
        r = program("-o", tmp_path / f"cli{ext}", EXAMPLES / "PS.XY")
        assert r.returncode == 0, r.stderr
        # The command line heads a plot and a JCAMP-DX file with the input's name where it has no title.
        title = {"title": "PS.XY"} if ext in (".jdx", ".svg") else {}
        data = spcconv.write(None, s, ext[1:].replace("jdx", "jcamp"), **title)
        assert data == (tmp_path / f"cli{ext}").read_bytes(), ext
        assert spcconv.write(tmp_path / f"py{ext}", s, **title) is None  # the format from the extension
        assert (tmp_path / f"py{ext}").read_bytes() == data, ext


def test_a_spectrum_made_of_numpy_arrays(spcconv, program, tmp_path):
    x = np.linspace(4000.0, 400.0, 3601)  # binary64: each rounded once to float32
    y = np.exp(-(((x - 1700.0) / 30.0) ** 2))
    s = spcconv.Spectrum(x, y, title="computed", x_units="cm-1", y_units="absorbance")
    assert s.x.dtype == np.float32 and same_bits(s.y, y.astype(np.float32))
    assert s.axis == "undecided" and not s.even
    assert (s.x_code, s.y_code, s.title) == (1, 2, "computed")
    for fmt in ("spc", "csv", "jcamp"):  # the formats that keep every bit
        back = spcconv.read(spcconv.write(None, s, fmt), fmt)
        assert same_bits(back.x, s.x) and same_bits(back.y, s.y), fmt
    back = spcconv.read(spcconv.write(None, s, "spc"), "spc")
    assert back.even and back.title == "computed" and back.x_units == "wavenumber (cm-1)"
    # What the module writes, the command line reads alike.
    spcconv.write(tmp_path / "made.spc", s)
    r = program("-t", "csv", "-o", "-", tmp_path / "made.spc")
    assert r.stdout.encode() == spcconv.write(None, s, "csv")
    # The caller's arrays are copied: changing them changes no spectrum.
    y[0] = 99.0
    assert s.y[0] != 99.0
    with pytest.raises(ValueError, match="3601 abscissae and 3 ordinates"):
        spcconv.Spectrum(x, [1, 2, 3])
    with pytest.raises(ValueError, match="one dimension"):
        spcconv.Spectrum(np.zeros((2, 2)), np.zeros((2, 2)))


def test_an_even_axis_made_of_its_ends(spcconv, program, tmp_path):
    s = spcconv.Spectrum(y=[0.125, 0.25, 0.5, 1.5], x_first=4000.0, x_last=400.0)
    assert s.axis == "defined" and s.even and (s.x_first, s.x_last) == (4000.0, 400.0)
    assert s.x.tolist() == [4000.0, 2800.0, 1600.0, 400.0]
    # As a Y file defines it: the command line reads the Y the module writes to the same abscissae.
    spcconv.write(tmp_path / "ends.y", s)
    r = program("-t", "csv", "-o", "-", tmp_path / "ends.y")
    assert r.stdout.splitlines()[1:] == ["4000,0.125", "2800,0.25", "1600,0.5", "400,1.5"]
    back = spcconv.read(spcconv.write(None, s, "spc"), "spc")
    assert back.axis == "defined" and (back.x_first, back.x_last) == (4000.0, 400.0)
    for wrong in ({"x": [1, 2, 3, 4], "x_first": 1.0, "x_last": 4.0}, {"x_first": 1.0}):
        with pytest.raises(ValueError, match="give x, or"):
            spcconv.Spectrum(y=[1, 2, 3, 4], **wrong)


def test_the_options_are_the_command_line_s(spcconv, program, tmp_path):
    s = spcconv.read(EXAMPLES / "PS.SPC")
    cases = [  # options, the command line's, the format
        ({"title": "second sample"}, ["-m", "second sample"], "spc"),
        ({"x_units": "nm", "y_units": "absorbance"}, ["--x-units", "nm", "--y-units", "absorbance"], "jcamp"),
        ({"spc_format": "old"}, ["--spc-format", "old"], "spc"),
        ({"size": (400, 300)}, ["--size", "400x300"], "svg"),
    ]
    for options, args, fmt in cases:
        r = program("-t", fmt, "-o", tmp_path / "cli.out", *args, EXAMPLES / "PS.SPC")
        assert r.returncode == 0, r.stderr
        assert spcconv.write(None, s, fmt, **options) == (tmp_path / "cli.out").read_bytes(), options
    assert s.title == "Polystyrene film, 1600 to 1500 cm-1"  # the spectra given are not changed
    with pytest.warns(spcconv.Note, match="bytes: the title, .* are not written: the XY format does not hold them"):
        spcconv.write(None, s, "xy", title="lost")
    with pytest.raises(TypeError, match="no option 'memo'"):
        spcconv.write(None, s, "spc", memo="m")
    with pytest.raises(ValueError, match="spc_format"):
        spcconv.write(None, s, "spc", spc_format="older")


def test_what_a_format_cannot_keep_is_refused_before_anything_is_written(spcconv, tmp_path):
    uneven = spcconv.Spectrum([1, 2, 4], [1, 2, 3])
    why = spcconv.cannot_keep("y", uneven)
    assert why.startswith("the Y format keeps only the first and last abscissa")
    assert spcconv.cannot_keep("xy", uneven) is None
    assert spcconv.cannot_keep("xy", [uneven, uneven]).startswith("2 spectra: the XY format holds one a file")
    assert spcconv.cannot_keep("spc", [uneven, uneven]) is None
    assert spcconv.cannot_keep("spc", [uneven, uneven], spc_format="old").startswith("2 spectra: the old SPC format")
    with pytest.raises(spcconv.Error) as e:
        spcconv.write(tmp_path / "u.y", uneven)
    assert e.value.reason == why and e.value.file == str(tmp_path / "u.y")
    assert not (tmp_path / "u.y").exists()
    with pytest.raises(spcconv.Error, match="give the format"):
        spcconv.write(None, uneven)
    with pytest.raises(spcconv.Error, match="cannot tell the format of"):
        spcconv.write(tmp_path / "u.txt", uneven)
    with pytest.raises(spcconv.Error, match="unknown format 'tiff'"):
        spcconv.write(None, uneven, "tiff")
    with pytest.raises(TypeError, match="a Spectrum or a list of them"):
        spcconv.write(None, [uneven, "x"], "spc")
