# Prints the spectrum jcamp.py reads from a JCAMP-DX file: its point count on
# the first line, then one point a line, abscissa TAB ordinate, each as the
# shortest text of its double. jcamp.py's own remarks go to standard output,
# so the points go to a file. A fourth argument names a file for the title,
# the x units and the y units, one a line, each with the line breaks of a
# value that goes on over lines as blanks (the program joins such lines with
# a blank).
import sys

sys.path.insert(0, sys.argv[1])
import jcamp

read = getattr(jcamp, 'jcamp_readfile', None) or jcamp.readfile
d = read(sys.argv[2])
with open(sys.argv[3], 'w') as out:
    out.write('%d\n' % len(d['x']))
    for x, y in zip(d['x'], d['y']):
        out.write('%r\t%r\n' % (float(x), float(y)))
if len(sys.argv) > 4:
    with open(sys.argv[4], 'w', encoding='utf-8', errors='surrogateescape') as out:
        for key in ('title', 'xunits', 'yunits'):
            out.write(str(d.get(key, '')).replace('\n', ' ') + '\n')
