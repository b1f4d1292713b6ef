"""Failures: a spcconv.Error (a ValueError) that names the file and the line
as the command line's message does."""

import pathlib

import pytest

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"


def test_a_damaged_file_names_the_file_and_the_line(spcconv, program, tmp_path):
    (tmp_path / "bad.xy").write_bytes(b"4000 0.5\n3990 x\n")
    spc = (EXAMPLES / "PS.SPC").read_bytes()
    (tmp_path / "cut.spc").write_bytes(spc[:280])  # the header and some of the points
    cases = [  # source, name, message (as the command line's after "spcconv: "), line, text, report
        (tmp_path / "bad.xy", None, f"{tmp_path}/bad.xy:2: invalid real in '3990 x' [F6103]", 2, "3990 x", "F6103"),
        (b"4000 0.5\n3990 x\n", "bad.xy", "bad.xy:2: invalid real in '3990 x' [F6103]", 2, "3990 x", "F6103"),
        (tmp_path / "none.spc", None, f"{tmp_path}/none.spc: file not found [F6416]", None, None, "F6416"),
        (b"##TITLE=t\n##XYPOINTS=(XY..XY)\n1,5\n2,12", "cut.jdx",
         "cut.jdx:4: the file ends before the ##END= of the block begun at line 1: it is cut in '2,12'", 4, "2,12", None),
    ]
    for source, name, message, line, text, report in cases:
        with pytest.raises(spcconv.Error) as caught:
            spcconv.read(source, name=name)
        e = caught.value
        assert isinstance(e, ValueError)
        assert (str(e), e.line, e.text, e.report) == (message, line, text, report)
        assert e.file == (name or str(source))
        assert message.startswith(f"{e.file}") and e.reason in message
    # A cut SPC file: the file, and no line.
    with pytest.raises(spcconv.Error) as caught:
        spcconv.read(tmp_path / "cut.spc")
    assert caught.value.file == str(tmp_path / "cut.spc") and caught.value.line is None
    # The command line tells the same.
    for f in ("bad.xy", "none.spc", "cut.spc"):
        with pytest.raises(spcconv.Error) as caught:
            spcconv.read(tmp_path / f)
        r = program("-t", "csv", "-o", "-", tmp_path / f)
        assert r.stderr == f"spcconv: {caught.value}\n"


def test_what_cannot_be_told_is_not_guessed(spcconv):
    with pytest.raises(spcconv.Error, match="cannot tell the format of 'bytes'"):
        spcconv.read(b"1 2\n")  # no name, no format
    with pytest.raises(spcconv.Error):
        spcconv.read("")
    with pytest.raises(spcconv.Error, match="unknown format 'tiff'"):
        spcconv.read(b"1 2\n", "tiff")
    with pytest.raises(spcconv.Error, match="spcconv does not read svg"):
        spcconv.read(EXAMPLES / "PS.svg")
    with pytest.raises(TypeError):
        spcconv.read(12)
    with pytest.raises(ValueError, match="null byte"):
        spcconv.read("PS.XY\0.spc")
    with pytest.raises(TypeError):
        spcconv.read(EXAMPLES / "PS.XY", spectrum="every")


def test_the_error_class(spcconv):
    assert issubclass(spcconv.Error, ValueError)
    e = spcconv.Error("made by the caller")
    assert (e.file, e.line, e.text, e.reason, e.report) == (None, None, None, None, None)
    assert "FILE:LINE" in spcconv.Error.__doc__
