// SPDX-License-Identifier: GPL-3.0-or-later
// Generates perft reference counts for a move generator in which every pawn
// promotion is to a queen (no under-promotions), using chess.js as an
// independent move generator.
//
// Usage (from this directory):
//   npm install --no-save chess.js
//   node make_perft_reference.mjs          > perft_queen_only.txt
//   node make_perft_reference.mjs --deep   > perft_queen_only_deep.txt
//   node make_perft_reference.mjs --check    (sanity check, see below)
//
// Output format: one line per case, "<fen> ; <depth> ; <count>"; lines starting
// with '#' are comments (a header, and a short note before each position).
//
// --check verifies the counting code itself: with all promotions counted it
// must reproduce the widely published perft numbers of the standard test
// positions, and the fast counter (chess.js internal make/undo primitives,
// the same ones its own perft() uses) must agree with a slower counter that
// only uses the public API (moves/move/undo) at small depths.

import { createRequire } from 'node:module';
import { Chess } from 'chess.js';

const require = createRequire(import.meta.url);
const CHESS_JS_VERSION = require('chess.js/package.json').version;

// ---------------------------------------------------------------------------
// Counters

// Fast counter built on chess.js's internal primitives. `queenOnly` drops every
// promotion move whose promotion piece is not a queen, at every ply.
function perftFast(chess, depth, queenOnly) {
  if (depth === 0) return 1;
  const moves = chess._moves({ legal: false });
  const us = chess._turn;
  let nodes = 0;
  for (const m of moves) {
    if (queenOnly && m.promotion && m.promotion !== 'q') continue;
    chess._makeMove(m);
    if (!chess._isKingAttacked(us)) {
      nodes += depth === 1 ? 1 : perftFast(chess, depth - 1, queenOnly);
    }
    chess._undoMove();
  }
  return nodes;
}

// Slow counter using only the documented public API.
function perftPublic(chess, depth, queenOnly) {
  if (depth === 0) return 1;
  let nodes = 0;
  for (const m of chess.moves({ verbose: true })) {
    if (queenOnly && m.promotion && m.promotion !== 'q') continue;
    if (depth === 1) {
      nodes += 1;
      continue;
    }
    chess.move({ from: m.from, to: m.to, promotion: m.promotion });
    nodes += perftPublic(chess, depth - 1, queenOnly);
    chess.undo();
  }
  return nodes;
}

const haveInternals =
  typeof new Chess()._moves === 'function' &&
  typeof new Chess()._makeMove === 'function' &&
  typeof new Chess()._undoMove === 'function' &&
  typeof new Chess()._isKingAttacked === 'function';

function perft(fen, depth, queenOnly) {
  const chess = new Chess(fen);
  return haveInternals
    ? perftFast(chess, depth, queenOnly)
    : perftPublic(chess, depth, queenOnly);
}

// ---------------------------------------------------------------------------
// Positions

const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const KIWIPETE = 'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1';
const POS3 = '8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1';
const POS4 = 'r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1';
const POS4_MIRRORED = 'r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1';
const POS5 = 'rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8';
const POS6 = 'r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10';

// Widely published perft numbers (all promotion pieces counted).
const PUBLISHED = [
  [START, [20, 400, 8902, 197281, 4865609]],
  [KIWIPETE, [48, 2039, 97862, 4085603]],
  [POS3, [14, 191, 2812, 43238, 674624]],
  [POS4, [6, 264, 9467, 422333]],
  [POS4_MIRRORED, [6, 264, 9467, 422333]],
  [POS5, [44, 1486, 62379, 2103487]],
  [POS6, [46, 2079, 89890, 3894594]],
];

// [fen, maxDepth, note]; every depth 1..maxDepth becomes one line.
const MAIN_CASES = [
  [START, 4, 'start position'],
  [KIWIPETE, 4, 'kiwipete'],
  [POS3, 4, 'position 3'],
  [POS4, 4, 'position 4'],
  [POS4_MIRRORED, 4, 'position 4 mirrored'],
  [POS5, 4, 'position 5'],
  [POS6, 4, 'position 6'],
  // en passant edge cases
  ['8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1', 5, 'en passant would expose own king along a rank'],
  ['3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1', 5, 'double push then en passant pinned along a rank'],
  ['8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1', 5, 'double push allows en passant out of a diagonal'],
  ['8/8/8/4k3/2pP4/8/5K2/8 b - d3 0 1', 5, 'en passant captures the checking pawn'],
  ['8/5bk1/8/2Pp4/8/1K6/8/8 w - d6 0 1', 5, 'en passant removes the diagonal blocker of own king'],
  ['8/8/4k3/8/2pP4/8/B7/4K3 b - d3 0 1', 5, 'en passant with pawn pinned on a diagonal'],
  // castling edge cases
  ['r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1', 4, 'both sides may castle both ways'],
  ['r3k2r/8/8/8/8/8/8/1R2K2R b Kkq - 0 1', 4, 'white lost queenside right'],
  ['4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1', 4, 'white castling only'],
  ['4k3/8/8/8/8/n7/8/R3K2R w KQ - 0 1', 4, 'b1 attacked: queenside castling still legal'],
  ['4k3/8/8/8/8/4n3/8/R3K2R w KQ - 0 1', 4, 'd1 and f1 attacked: no castling'],
  ['4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1', 4, 'in check: no castling'],
  ['4k3/8/8/8/8/8/7b/R3K2R w KQ - 0 1', 4, 'g1 attacked: no kingside castling'],
  ['r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1', 4, 'castling with long diagonals'],
  ['r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1', 4, 'castling with queens attacking'],
  ['8/8/8/8/8/8/6k1/4K2R w K - 0 1', 5, 'short castling gives check'],
  ['8/8/8/8/8/8/1k6/R3K3 w Q - 0 1', 5, 'long castling gives check'],
  ['4k2r/6K1/8/8/8/8/8/8 w k - 0 1', 5, 'black castling right, white to move'],
  ['r3k3/1K6/8/8/8/8/8/8 w q - 0 1', 5, 'black long castling right, white to move'],
  // promotion edge cases
  ['8/P7/8/8/8/8/7p/K6k w - - 0 1', 6, 'promotions for both sides'],
  ['2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1', 5, 'promotion by capture escapes check'],
  ['4k3/1P6/8/8/8/8/K7/8 w - - 0 1', 5, 'promotion with check'],
  ['8/P1k5/K7/8/8/8/8/8 w - - 0 1', 6, 'queen promotion stalemates'],
  ['K1k5/8/P7/8/8/8/8/8 w - - 0 1', 6, 'promotion race near stalemate'],
  ['8/k1P5/8/1K6/8/8/8/8 w - - 0 1', 6, 'promotion next to enemy king'],
  ['n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1', 4, 'many promotion captures'],
  // checks, pins, mates
  ['8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1', 4, 'knight and queen against pawn'],
  ['8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1', 4, 'discovered check'],
  ['5rk1/8/8/8/8/8/8/4K2R w K - 0 1', 5, 'f1 attacked: no short castling'],
  ['3r3k/8/8/8/8/8/8/R3K3 w Q - 0 1', 5, 'd1 attacked: no long castling'],
  ['2r4k/8/8/8/8/8/8/R3K3 w Q - 0 1', 5, 'c1 attacked: no long castling'],
  ['1r5k/8/8/8/8/8/8/R3K3 w Q - 0 1', 5, 'only b1 attacked: long castling legal'],
];

const DEEP_CASES = [
  [START, 5, 5, 'start position'],
  [POS3, 5, 5, 'position 3'],
];

// ---------------------------------------------------------------------------

function nowSeconds(t0) {
  return ((Date.now() - t0) / 1000).toFixed(1);
}

function header(regenerate) {
  return [
    `# Perft reference counts with queen-only promotions (under-promotions never generated).`,
    `# Generated independently with chess.js ${CHESS_JS_VERSION} (npm); promotion moves whose`,
    `# promotion piece is not a queen are skipped at every ply. Format: <fen> ; <depth> ; <count>`,
    `# Regenerate: cd tests/data && npm install --no-save chess.js && ${regenerate}`,
  ];
}

function emit(cases, regenerate, minDepthOf) {
  for (const line of header(regenerate)) console.log(line);
  for (const c of cases) {
    const [fen, maxDepth] = c;
    const note = c[c.length - 1];
    const minDepth = minDepthOf(c);
    console.log(`# ${note}`);
    for (let d = minDepth; d <= maxDepth; d++) {
      const t0 = Date.now();
      const n = perft(fen, d, true);
      process.stderr.write(`${note} d${d}: ${n} (${nowSeconds(t0)} s)\n`);
      console.log(`${fen} ; ${d} ; ${n}`);
    }
  }
}

function check() {
  let failures = 0;
  const report = (ok, msg) => {
    if (!ok) failures++;
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${msg}`);
  };
  console.log(`chess.js ${CHESS_JS_VERSION}; internal primitives available: ${haveInternals}`);
  for (const [fen, counts] of PUBLISHED) {
    counts.forEach((expected, i) => {
      const d = i + 1;
      const t0 = Date.now();
      const got = perft(fen, d, false);
      report(got === expected, `all promotions ${fen} d${d}: ${got} (published ${expected}, ${nowSeconds(t0)} s)`);
    });
  }
  // Fast and public-API counters must agree, in both promotion modes.
  for (const [fen] of MAIN_CASES) {
    for (const queenOnly of [false, true]) {
      for (let d = 1; d <= 3; d++) {
        const a = perftFast(new Chess(fen), d, queenOnly);
        const b = perftPublic(new Chess(fen), d, queenOnly);
        report(a === b, `counters agree ${queenOnly ? 'queen-only' : 'all-promo '} ${fen} d${d}: ${a} / ${b}`);
      }
    }
  }
  console.log(failures === 0 ? 'all checks passed' : `${failures} check(s) FAILED`);
  process.exitCode = failures === 0 ? 0 : 1;
}

const arg = process.argv[2];
if (arg === '--check') {
  check();
} else if (arg === '--deep') {
  emit(DEEP_CASES, 'node make_perft_reference.mjs --deep > perft_queen_only_deep.txt', (c) => c[2]);
} else if (arg === undefined) {
  emit(MAIN_CASES, 'node make_perft_reference.mjs > perft_queen_only.txt', () => 1);
} else {
  console.error('usage: node make_perft_reference.mjs [--deep | --check]');
  process.exitCode = 2;
}
