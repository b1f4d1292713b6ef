"""Checks the tests share: points compared bit for bit, the command line's
csv and --info lines as the module's values."""

import re

import numpy as np


def bits(values):
    return np.asarray(values, dtype=np.float32).view(np.uint32)


def same_bits(a, b):
    return len(a) == len(b) and bool(np.array_equal(bits(a), bits(b)))


def csv_points(text):
    """The points of a csv the command line writes: a header of two quoted
    names, then x,y a line, each the shortest decimal of a binary32 value,
    which reads back to it (a NaN's payload is not written)."""
    lines = text.splitlines()
    assert lines[0].startswith('"'), lines[0]
    x, y = [], []
    for line in lines[1:]:
        a, b = line.split(",")
        x.append(float(a))
        y.append(float(b))
    return np.array(x, dtype=np.float32), np.array(y, dtype=np.float32)


def same_as_csv(points, written):
    """The binary32 points are the csv's values, a NaN a NaN of the same sign."""
    if len(points) != len(written):
        return False
    nan = np.isnan(points)
    if not np.array_equal(nan, np.isnan(written)) or not np.array_equal(np.signbit(points), np.signbit(written)):
        return False
    return bool(np.array_equal(bits(points)[~nan], bits(written)[~nan]))


def shown(text):
    """A value as --info shows it on the terminal: on one line, controls and
    the characters that reorder a line escaped, byte by byte in UTF-8. A C1
    control is shown as its Latin-1 byte: whether the file held that byte or
    its UTF-8 form, the str does not tell (see same_lines)."""
    out = []
    for c in text:
        code = ord(c)
        if 0x80 <= code <= 0x9F:
            out.append(f"\\x{code:02X}")
        elif c == "\\":
            out.append("\\\\")
        elif c in "\t\n\r":
            out.append({"\t": "\\t", "\n": "\\n", "\r": "\\r"}[c])
        elif code < 0x20 or 0x7F <= code <= 0x9F or code in (0x2028, 0x2029) or 0x202A <= code <= 0x202E \
                or 0x2066 <= code <= 0x2069:
            out.append("".join(f"\\x{b:02X}" for b in c.encode()))
        else:
            out.append(c)
    return "".join(out)


def same_lines(module_lines, printed):
    """The module's --info lines are those the command line printed, a C1
    control in UTF-8 (\\xC2\\x80 to \\xC2\\x9F) taken as its Latin-1 byte."""
    c1 = re.compile(r"\\xC2(\\x[89][0-9A-F])")
    return module_lines == [c1.sub(r"\1", line) for line in printed]


def info_lines(info):
    """The --info lines of the module's dict: the listed keys' values each on a line of its own."""
    lines = []
    for key, value in info.items():
        for v in value if isinstance(value, list) else [value]:
            lines.append(f"{key}: {shown(v)}")
    return lines
