// Prints the first spectrum jcampconverter reads from a JCAMP-DX file: its
// point count on the first line, then one point a line, abscissa TAB
// ordinate, each as the shortest text of its double.
import { readFileSync, writeFileSync } from 'node:fs';
import { convert } from 'jcampconverter';

const [, , input, output] = process.argv;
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
