// The release page (scripts/web.sh builds it into build-web/site/) carries no test hook: its
// script exports no probe from the game (the wasm's own export names are minified; the script
// maps them to their C names). The page of the browser tests and figures (scripts/web.sh --probe
// or --tests, build-web/site-probe/) has it built in.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');

const root = path.join(__dirname, '../../..');
const release = process.env.TB_WEB_RELEASE_SITE || path.join(root, 'build-web/site');
const probe = path.join(root, 'build-web/site-probe');

const hasProbe = (site) => fs.readFileSync(path.join(site, 'tank-battle.js'), 'utf8').includes('_tb_probe');

test('the release page has no test hook', () => {
  assert.ok(fs.existsSync(path.join(release, 'tank-battle.js')), `no release page in ${release}: run scripts/web.sh`);
  assert.strictEqual(hasProbe(release), false);
  // The same look finds the hook where it is built in.
  if (fs.existsSync(path.join(probe, 'tank-battle.js'))) assert.strictEqual(hasProbe(probe), true);
});
