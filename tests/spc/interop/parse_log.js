// Prints what the independent parser reads of an SPC file's texts: the memo
// on the first line, then the lines of its log text.
const { parse } = require('spc-parser');
const fs = require('fs');

const result = parse(fs.readFileSync(process.argv[2]));
const lines = [result.meta.memo.replace(/\0/g, '').trimEnd()];
if (result.logs) lines.push(...result.logs.text.replace(/\r\n$/, '').split(/\r\n/));
process.stdout.write(lines.join('\n') + '\n');
