// Prints the first spectrum jcampconverter reads from a JCAMP-DX file: its
// point count on the first line, then one point a line, abscissa TAB
// ordinate, each as the shortest text of its double. A third argument names
// a file for the title, the x units and the y units, one a line, each with
// the line breaks of a value that goes on over lines as blanks.
import { readFileSync, writeFileSync } from 'node:fs';
import { convert } from 'jcampconverter';

const [, , input, output, texts] = process.argv;
const result = convert(readFileSync(input, 'latin1'));
const spectrum = result.flatten.flatMap((entry) => entry.spectra || [])[0];
const lines = [];
if (spectrum) {
  const { x, y } = spectrum.data;
  lines.push(String(x.length));
  for (let i = 0; i < x.length; i++) lines.push(`${x[i]}\t${y[i]}`);
} else {
  lines.push('0');
}
writeFileSync(output, lines.join('\n') + '\n');
if (texts) {
  const entry = result.flatten[0] || {};
  const oneLine = (v) => String(v ?? '').replace(/[ \t]*\r?\n[ \t]*/g, ' ').replace(/\r$/, '');
  const values = [entry.title, spectrum?.xUnits, spectrum?.yUnits].map(oneLine);
  writeFileSync(texts, values.join('\n') + '\n', 'latin1');
}
