// Writes the Unicode tables that core/base/text.cpp includes, so that both systems classify and
// lower-case text, and compare file names, alike. Usage: node unicode_tables.mjs <Unicode data folder> <output file>
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [folder, output] = process.argv.slice(2);
const code = (text) => parseInt(text, 16);
const literal = (value) => `0x${value.toString(16)}`;

function rows(file) {
  return readFileSync(join(folder, file), 'utf8')
    .split('\n')
    .map((line) => line.replace(/#.*/, '').trim())
    .filter(Boolean)
    .map((line) => line.split(';').map((field) => field.trim()));
}

function rangesWith(file, values) {
  return rows(file)
    .filter(([, value]) => values.includes(value))
    .map(([range]) => range.split('..').map(code))
    .map(([first, last = first]) => [first, last]);
}

function merged(ranges) {
  const result = [];
  for (const [first, last] of ranges.sort((a, b) => a[0] - b[0])) {
    const previous = result.at(-1);
    if (previous && first <= previous[1] + 1) previous[1] = Math.max(previous[1], last);
    else result.push([first, last]);
  }
  return result;
}

function lowerCaseMappings() {
  const mappings = new Map();
  for (const row of rows('UnicodeData.txt')) {
    if (row[13]) mappings.set(code(row[0]), [code(row[13])]);
  }
  for (const [from, lower, , , condition] of rows('SpecialCasing.txt')) {
    if (!condition && lower !== from) mappings.set(code(from), lower.split(' ').map(code));
  }
  return [...mappings].sort((a, b) => a[0] - b[0]).map(([from, to]) => [from, ...to]);
}

// Windows compares file names by the simple upper case of each UTF-16 unit, so only characters of
// the Basic Multilingual Plane, and only mappings within it, take part.
function upperCaseMappings() {
  return rows('UnicodeData.txt')
    .filter((row) => row[12])
    .map((row) => [code(row[0]), code(row[12])])
    .filter(([from, to]) => from <= 0xffff && to <= 0xffff);
}

function table(declaration, entries) {
  const lines = entries.map((entry) => `    {${entry.map(literal).join(', ')}},\n`);
  return `constexpr ${declaration}[]{\n${lines.join('')}};\n`;
}

const alphanumeric = [
  ...rangesWith('DerivedCoreProperties.txt', ['Alphabetic']),
  ...rangesWith('extracted/DerivedGeneralCategory.txt', ['Nd', 'Nl', 'No']),
];

writeFileSync(
  output,
  table('CodeRange kWhiteSpace', merged(rangesWith('PropList.txt', ['White_Space']))) +
    table('CodeRange kAlphanumeric', merged(alphanumeric)) +
    table('LowerCase kLowerCase', lowerCaseMappings()) +
    table('UpperCase kUnitUpperCase', upperCaseMappings()),
);
