// The figures the browser tests measure (frame interval, bytes on the wire, load times), written
// into build-web/web-budgets.json and printed. Each test file runs in a process of its own: each
// merges what it measured into the file when it ends (make web-test empties it first and runs the
// files one after another).
import { after } from 'node:test';
import fs from 'node:fs';
import path from 'node:path';
import { buildDir } from './phone.mjs';

export const budgets = {};
const file = path.join(buildDir, 'web-budgets.json');

after(() => {
  if (Object.keys(budgets).length === 0) return;
  const all = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : {};
  Object.assign(all, budgets);
  fs.writeFileSync(file, JSON.stringify(all, null, 2) + '\n');
  console.log('web budgets: ' + JSON.stringify(budgets));
});
