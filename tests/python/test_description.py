"""What a file says of itself, as Python's values: texts as the program
reads their bytes, dates as datetime, units, records; a description carried
whole to another spectrum; calls on several threads at once."""

import concurrent.futures
import datetime
import pathlib
import warnings

import pytest

from helpers import same_bits

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"


def jcamp(title, *records):
    lines = [b"##TITLE=" + title, b"##JCAMP-DX=4.24", b"##XUNITS=1/CM", b"##YUNITS=ABSORBANCE", *records,
             b"##XYPOINTS=(XY..XY)", b"1,5", b"2,12", b"##END="]
    return b"\r\n".join(lines) + b"\r\n"


def test_texts_are_read_as_the_program_reads_their_bytes(spcconv):
    cases = [  # the title's bytes, the str
        (b"caf\xc3\xa9", "café"),  # UTF-8
        (b"caf\xe9", "café"),  # a byte that is no UTF-8: the Latin-1 letter
        (b"\xe9t\xc3\xa9", "été"),  # both in one text
        (b"\xed\xa0\x80", "\xed\xa0\x80"),  # a surrogate's bytes are no UTF-8: three Latin-1 letters
    ]
    for data, text in cases:
        s = spcconv.read(jcamp(data), "jcamp")
        assert s.title == text, data
    # A text set from Python is written in UTF-8; an untouched one keeps its bytes.
    s = spcconv.read(jcamp(b"caf\xe9"), "jcamp")
    assert b"##TITLE=caf\xe9\r\n" in spcconv.write(None, s, "jcamp")
    s.title = "naïve"
    assert b"##TITLE=na\xc3\xafve\r\n" in spcconv.write(None, s, "jcamp")
    with pytest.raises(TypeError):
        s.title = b"bytes"


def test_dates_are_datetimes_or_none(spcconv):
    s = spcconv.read(jcamp(b"t", b"##LONGDATE=2019/03/30 07:14:04.000"), "jcamp")
    assert s.date == datetime.datetime(2019, 3, 30, 7, 14)
    assert s.date_text == "##LONGDATE=2019/03/30 07:14:04.000"
    assert spcconv.read(jcamp(b"t", b"##DATE=4/5/2020"), "jcamp").date is None  # two days: none
    s.date = datetime.datetime(2024, 2, 29, 23, 59, 58)  # to the minute
    back = spcconv.read(spcconv.write(None, s, "spc"), "spc")
    assert back.date == datetime.datetime(2024, 2, 29, 23, 59)
    s.date = datetime.date(2001, 1, 2)
    assert s.date == datetime.datetime(2001, 1, 2, 0, 0)
    for wrong in (datetime.datetime(1899, 12, 31), datetime.datetime(1970, 1, 1)):
        with pytest.raises(ValueError, match="no date a file keeps"):
            s.date = wrong
    with pytest.raises(TypeError):
        s.date = "2001-01-02"
    s.date = None
    assert s.date is None and b"LONGDATE" not in spcconv.write(None, s, "jcamp")


def test_units_codes_and_words(spcconv):
    s = spcconv.read(jcamp(b"t"), "jcamp")
    assert (s.x_code, s.x_label, s.x_units) == (1, "1/CM", "1/CM")
    assert (s.y_code, s.y_units) == (2, "ABSORBANCE")
    xy = spcconv.read(EXAMPLES / "PS.XY")
    assert (xy.x_code, xy.x_label, xy.x_units, xy.y_units) == (None, "", None, None)  # nobody stated them
    xy.x_units = "cm-1"
    assert (xy.x_code, xy.x_label, xy.x_units) == (1, "", "wavenumber (cm-1)")
    xy.y_units = "counts per second"  # no code names these words
    assert (xy.y_code, xy.y_label, xy.y_units) == (None, "counts per second", "counts per second")
    xy.x_units = None
    assert (xy.x_code, xy.x_units) == (None, None)
    with pytest.raises(ValueError):
        xy.x_code = 256


def test_records_and_the_rest_of_the_description(spcconv):
    s = spcconv.read(jcamp(b"t", b"##CAS NAME=BENZENE", b"##$MODEL=PE Spectrum 2000", b"##RESOLUTION=4.0"), "jcamp")
    assert s.records == [("CAS NAME", "BENZENE"), ("$MODEL", "PE Spectrum 2000")]
    assert s.resolution == "4.0"
    s.records = [("OWNER", "public domain"), ("$LAB", "B7")]
    s.instrument = "IFS66V (Bruker)"
    s.technique = 0
    back = spcconv.read(spcconv.write(None, s, "spc"), "spc")
    assert ("OWNER", "public domain") in back.records and ("$LAB", "B7") in back.records
    assert back.instrument == "IFS66V (Bruker)" and back.resolution == "4.0"
    with pytest.raises(ValueError, match="pairs"):
        s.records = [("one",)]
    # Every field is a keyword of Spectrum(): the description carried whole.
    made = spcconv.Spectrum(s.x, s.y, **s.description)
    assert made.description == s.description
    assert set(s.description) == {
        "x_code", "y_code", "x_label", "y_label", "technique", "title", "date", "date_text", "resolution",
        "instrument", "z", "z_end", "z_code", "z_label", "z_step", "w_planes", "w_step", "w_code", "w", "records",
        "log_binary", "peaks", "file_format", "file_version", "flags"}
    with pytest.raises(TypeError, match="no field 'memo'"):
        spcconv.Spectrum([1], [2], memo="m")


def test_the_real_files_descriptions_travel_whole(spcconv, realdata):
    for path in realdata:
        try:
            with warnings.catch_warnings():
                warnings.simplefilter("ignore", spcconv.Note)
                spectra = spcconv.read(path, spectrum="all")
        except spcconv.Error:
            continue
        for s in spectra:
            made = spcconv.Spectrum(s.x, s.y, **s.description)
            assert made.description == s.description, path
            assert isinstance(s.log_binary, bytes) and all(isinstance(v, str) for r in s.records for v in r)


def test_calls_on_several_threads_at_once(spcconv, realdata):
    def convert(path):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", spcconv.Note)
            spectra = spcconv.read(path, spectrum="all")
            return spcconv.write(None, spectra, "spc")

    files = []
    for p in realdata:
        try:
            convert(p)
            files.append(p)
        except spcconv.Error:
            pass
    alone = {p: convert(p) for p in files}
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        for p, data in zip(files * 8, pool.map(convert, files * 8)):
            assert data == alone[p], p
    y = spcconv.read(files[0], spectrum="all")[0].y
    assert same_bits(spcconv.read(alone[files[0]], "spc", spectrum="all")[0].y, y)
