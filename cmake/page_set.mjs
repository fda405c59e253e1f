// Writes the source of `embedded_page_set` (shell/page_set.h) from the built pages. An output that
// would not change is left alone. Usage: node page_set.mjs <page folder> <output file>
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { constants, deflateSync } from 'node:zlib';

const [folder, output] = process.argv.slice(2);

function pathsBelow(path) {
  return readdirSync(join(folder, path), { withFileTypes: true }).flatMap((entry) => {
    const entryPath = `${path}/${entry.name}`;
    return entry.isDirectory() ? pathsBelow(entryPath) : [entryPath];
  });
}

function literal(bytes) {
  const escaped = bytes.toString('hex').replace(/../g, '\\x$&');
  return escaped.replace(/.{1,96}/g, '\n"$&"') + 'sv';
}

function asset(path) {
  const content = readFileSync(join(folder, path));
  const compressed = deflateSync(content, { level: constants.Z_BEST_COMPRESSION });
  return `{${literal(Buffer.from(path))},${literal(compressed)}, ${content.length}},`;
}

if (!existsSync(join(folder, 'index.html'))) {
  console.error(`There are no built pages in ${folder}. "npm run build" makes them.`);
  process.exit(1);
}

const source = `#include "shell/page_set.h"

using namespace std::string_view_literals;

mirel::AssetTable mirel::embedded_page_set() {
static constexpr Asset kAssets[] = {
${pathsBelow('').sort().map(asset).join('\n')}
};
return kAssets;
}
`;
if (!existsSync(output) || readFileSync(output, 'utf8') !== source) writeFileSync(output, source);
