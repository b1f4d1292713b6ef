// Prints what the independent parser reads from an SPC file: the point count,
// first and last abscissa, memo, then one "x y" line per point.
const { parse } = require('spc-parser');
const fs = require('fs');

const result = parse(fs.readFileSync(process.argv[2]));
const meta = result.meta;
const spectrum = result.spectra[0];
const x = Array.from(spectrum.variables.x.data);
const y = Array.from(spectrum.variables.y.data);
const lines = [
  `${meta.numberPoints} ${meta.startingX} ${meta.endingX}`,
  meta.memo.replace(/\0/g, '').trimEnd(),
];
for (let i = 0; i < x.length; i++) lines.push(`${x[i]} ${y[i]}`);
process.stdout.write(lines.join('\n') + '\n');
