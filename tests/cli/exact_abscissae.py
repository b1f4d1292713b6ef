# The abscissae a conversion of a real file must give, computed here in exact
# fractions from the file's own bytes and digits, against those the program
# wrote as csv and as XY:
#   an even axis: X(I) = first + (last - first)(I - 1)/(n - 1) from the ends
#   the file gives (binary64 in a new SPC header, binary32 in an old one, the
#   decimals of JCAMP-DX FIRSTX and LASTX); stored abscissae: each binary32
#   value the file holds (an SPC file), or each decimal times XFACTOR rounded
#   once to binary32 (a JCAMP-DX table of pairs).
# csv must hold each as the binary32 value nearest to it (ties to even), XY
# each rounded once to F9.3 (three decimals, at most seven significant
# digits, a half away from zero).
#   usage: exact_abscissae.py FIXTURE OUT.csv [OUT.xy]
# Prints one line a fault (at most ten) and exits 1 when there is any.
import math
import re
import struct
import sys
from fractions import Fraction


def binary32(q):
    """The binary32 value nearest to the fraction q (ties to even), as a Fraction."""
    if q == 0:
        return Fraction(0)
    sign = -1 if q < 0 else 1
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    lsb = max(e - 23, -149)
    m = a / Fraction(2) ** lsb
    n = m.numerator // m.denominator
    r = m - n
    if r > Fraction(1, 2) or (r == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return sign * n * Fraction(2) ** lsb


def fixed(q):
    """q rounded as F9.3 shows it: three decimals, no more than seven significant digits."""
    if q == 0:
        return Fraction(0)
    a = abs(q)
    before = 0  # digits before the point
    while Fraction(10) ** before <= a:
        before += 1
    decimals = min(3, 7 - before)
    scaled = a * Fraction(10) ** decimals
    n = scaled.numerator // scaled.denominator
    if scaled - n >= Fraction(1, 2):
        n += 1
    return (1 if q > 0 else -1) * n / Fraction(10) ** decimals


def even(first, last, n):
    return [first + (last - first) * i / (n - 1) if n > 1 else first for i in range(n)]


def spc_abscissae(data):
    version = data[1]
    if version == 0x4D:  # old: binary32 count, first and last
        count, first, last = struct.unpack_from('<fff', data, 4)
        return even(Fraction(first), Fraction(last), int(count))
    order = '<' if version == 0x4B else '>'
    flags = data[0]
    fnpts = struct.unpack_from(order + 'I', data, 4)[0]
    first, last = struct.unpack_from(order + 'dd', data, 8)
    if flags & 0x40:  # X-Y pairs of their own: the first subfile's count and abscissae
        n = struct.unpack_from(order + 'I', data, 512 + 16)[0]
        return [Fraction(v) for v in struct.unpack_from(order + '%df' % n, data, 512 + 32)]
    if flags & 0x80:  # one array of stored abscissae after the header
        return [Fraction(v) for v in struct.unpack_from(order + '%df' % fnpts, data, 512)]
    return even(Fraction(first), Fraction(last), fnpts)


def first_item(value):
    return value.split(',')[0].strip()


def jcamp_abscissae(text):
    """The first table of the file: its even axis, or its pairs."""
    labels = {}
    lines = text.replace('\r', '').split('\n')
    for k, line in enumerate(lines):
        m = re.match(r'\s*##([^=]*)=(.*)', line)
        if not m:
            continue
        label = re.sub(r'[\s\-_/]', '', m.group(1)).upper()
        value = m.group(2).split('$$')[0].strip()
        labels[label] = value
        if label in ('XYDATA', 'DATATABLE', 'XYPOINTS', 'PEAKTABLE'):
            lists = 'NTUPLES' in labels
            factor = Fraction(first_item(labels['FACTOR']) if lists else labels.get('XFACTOR', '1'))
            if '++' in value:
                first = Fraction(first_item(labels['FIRST']) if lists else labels['FIRSTX'])
                n = int(Fraction(first_item(labels['VARDIM']) if lists else labels['NPOINTS']))
                if lists:
                    last = Fraction(first_item(labels['LAST']))
                elif 'LASTX' in labels:
                    last = Fraction(labels['LASTX'])
                else:
                    last = first + Fraction(labels['DELTAX']) * (n - 1)
                return even(first, last, n)
            group = len(re.sub(r'[^A-Z]', '', value.split('..')[0]))
            values = []
            for data in lines[k + 1:]:
                if data.lstrip().startswith('##'):
                    break
                values += [v for v in re.split(r'[,;\s]+', data.split('$$')[0]) if v]
            return [binary32(Fraction(values[i]) * factor) for i in range(0, len(values), group)]
    raise SystemExit('no table in the file')


def main():
    fixture, csv = sys.argv[1], sys.argv[2]
    xy = sys.argv[3] if len(sys.argv) > 3 else None
    data = open(fixture, 'rb').read()
    exact = jcamp_abscissae(data.decode('latin-1')) if fixture.lower().endswith('.jdx') else spc_abscissae(data)
    faults = []
    got = [line.split(',')[0] for line in open(csv).read().split('\n')[1:] if line]
    if len(got) != len(exact):
        faults.append('csv holds %d points, the file %d' % (len(got), len(exact)))
    for i, (g, x) in enumerate(zip(got, exact)):
        want = binary32(x)
        if Fraction(struct.unpack('f', struct.pack('f', float(g)))[0]) != want:
            faults.append('csv point %d: %s, the exact abscissa %s is %r in binary32' % (i + 1, g, float(x), float(want)))
    if xy:
        shown = [line.split()[0] for line in open(xy).read().split('\n') if line.strip()]
        if len(shown) != len(exact):
            faults.append('XY holds %d points, the file %d' % (len(shown), len(exact)))
        for i, (g, x) in enumerate(zip(shown, exact)):
            want = fixed(x)
            if Fraction(g) != want:
                faults.append('XY point %d: %s, the exact abscissa %s rounds to %s' % (i + 1, g, float(x), float(want)))
    for f in faults[:10]:
        print(f)
    if len(faults) > 10:
        print('and %d more' % (len(faults) - 10))
    sys.exit(1 if faults else 0)


main()
