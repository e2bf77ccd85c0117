// The page's command line from its address (app/web/pre.js): a link cannot aim the game's file
// options at the save folder.
import test from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { runInNewContext } from 'node:vm';

const preJs = readFileSync(new URL('../../app/web/pre.js', import.meta.url), 'utf8');

function argumentsFor(search) {
  const errors = [];
  const page = {
    URLSearchParams, location: { search }, Module: {},
    console: { error: (m) => errors.push(m) },
    document: { addEventListener() {} }, window: { addEventListener() {} },
  };
  runInNewContext(preJs, page);
  return { args: page.Module.arguments, errors };
}

test('the address gives the command line unless it names the save folder', () => {
  const cases = [
    ['?arg=--level&arg=3', ['--level', '3']],
    ['?arg=--events&arg=/tmp/e.jsonl&arg=--autopilot', ['--events', '/tmp/e.jsonl', '--autopilot']],
    ['?arg=--events&arg=/saved/e.jsonl', ['--events', '/saved/e.jsonl']],
    ['', []],
    ['?arg=--events&arg=/save/stuntway/store.db', []],
    ['?arg=--events&arg=/tmp/../save/stuntway/store.db', []],
    ['?arg=--settings&arg=save/stuntway/x.json', []],
    ['?arg=--events&arg=//save/./x', []],
    ['?arg=--data-dir&arg=/tmp/other', []],
  ];
  for (const [search, expected] of cases) {
    const { args, errors } = argumentsFor(search);
    assert.deepEqual([...args], expected, search);
    assert.equal(errors.length, expected.length === 0 && search.includes('arg=') ? 1 : 0, `one message for ${search}`);
  }
});
