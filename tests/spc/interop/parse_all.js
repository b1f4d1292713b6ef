// Prints every spectrum the independent parser reads from an SPC file: a line
// "# K N" (the spectrum's index from 1 and its point count), then one "x y"
// line per point.
const { parse } = require('spc-parser');
const fs = require('fs');

const result = parse(fs.readFileSync(process.argv[2]));
const lines = [];
result.spectra.forEach((spectrum, k) => {
  const x = Array.from(spectrum.variables.x.data);
  const y = Array.from(spectrum.variables.y.data);
  lines.push(`# ${k + 1} ${x.length}`);
  for (let i = 0; i < x.length; i++) lines.push(`${x[i]} ${y[i]}`);
});
process.stdout.write(lines.join('\n') + '\n');
