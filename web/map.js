// The map panel: the places the player has visited, drawn floor by floor as the
// game hands them over at every turn start (engine/map_view.cpp, through the
// host of web/host.js), with the list MAPPA prints as its text. What the player
// knows is kept in a storage item of its own and handed back to the game when it
// starts; "Cancella la mappa" empties it.

import { fill, tr } from './language.js';

export const MAP_KEY = 'cunicolaria:mappa';
// The game's letters for up and down, in Italian (A, B) and in English (U, D).
const UP = new Set(['A', 'U']);
const DOWN = new Set(['B', 'D']);

const SVG = 'http://www.w3.org/2000/svg';
// One square of a floor's sheet, and the room's box inside it, in SVG units
// (pixels when the panel is wide enough).
const CELL_WIDTH = 124;
const CELL_HEIGHT = 66;
const BOX_WIDTH = 108;
const BOX_HEIGHT = 50;
const MARGIN = 8;
const LINE_HEIGHT = 12;
const CHARS_PER_LINE = 16;
const MOST_LINES = 3;

function element(name, attributes = {}, parent = null) {
  const node = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
  parent?.append(node);
  return node;
}

// A name broken between words into at most three lines that fit a box.
function labelLines(name) {
  const lines = [];
  for (const word of name.split(' ')) {
    const last = lines.length - 1;
    if (last >= 0 && (lines[last] + ' ' + word).length <= CHARS_PER_LINE) {
      lines[last] += ' ' + word;
    } else {
      lines.push(word);
    }
  }
  if (lines.length > MOST_LINES) {
    lines.length = MOST_LINES;
    lines[MOST_LINES - 1] += '…';
  }
  return lines;
}

function readKept() {
  try {
    return window.localStorage.getItem(MAP_KEY) ?? '';
  } catch {
    return '';
  }
}

function writeKept(text) {
  try {
    if (text === '') window.localStorage.removeItem(MAP_KEY);
    else window.localStorage.setItem(MAP_KEY, text);
  } catch {
    // Without storage the map lasts as long as the tab.
  }
}

// One floor's sheet: the rooms visited as boxes at their places, the exits taken
// as lines between them, up and down as arrows in the box, the room of now marked.
function drawSheet(floor, here) {
  const columns = floor.rooms.map((room) => room.column);
  const rows = floor.rooms.map((room) => room.row);
  const left = Math.min(...columns);
  const top = Math.min(...rows);
  const width = (Math.max(...columns) - left + 1) * CELL_WIDTH + 2 * MARGIN - (CELL_WIDTH - BOX_WIDTH);
  const height = (Math.max(...rows) - top + 1) * CELL_HEIGHT + 2 * MARGIN - (CELL_HEIGHT - BOX_HEIGHT);
  const svg = element('svg', {
    viewBox: `0 0 ${width} ${height}`,
    width,
    height,
    class: 'map-sheet',
    'aria-hidden': 'true',
  });
  // As large as the page's text: its labels grow with the reader's text size.
  svg.style.width = `${width / 16}rem`;
  svg.style.height = 'auto';
  const places = new Map();
  for (const room of floor.rooms) {
    places.set(room.room, {
      x: MARGIN + (room.column - left) * CELL_WIDTH,
      y: MARGIN + (room.row - top) * CELL_HEIGHT,
    });
  }
  const centre = (place) => [place.x + BOX_WIDTH / 2, place.y + BOX_HEIGHT / 2];
  const marks = new Map();
  for (const exit of floor.exits) {
    const from = places.get(exit.from);
    const to = exit.sameFloor ? places.get(exit.to) : null;
    if (from && to) {
      const [x1, y1] = centre(from);
      const [x2, y2] = centre(to);
      const stairs = UP.has(exit.direction) || DOWN.has(exit.direction);
      element('line', { x1, y1, x2, y2, class: stairs ? 'map-exit map-stairs' : 'map-exit' }, svg);
    }
    if (UP.has(exit.direction) || DOWN.has(exit.direction)) {
      const list = marks.get(exit.from) ?? [];
      list.push(exit);
      marks.set(exit.from, list);
    }
  }
  for (const room of floor.rooms) {
    const place = places.get(room.room);
    const isHere = room.room === here;
    const group = element('g', { class: isHere ? 'map-room map-here' : 'map-room' }, svg);
    element('title', {}, group).textContent = isHere ? fill(tr('%s (sei qui)'), room.name) : room.name;
    element('rect', { x: place.x, y: place.y, width: BOX_WIDTH, height: BOX_HEIGHT, rx: 4 }, group);
    const lines = labelLines(room.name);
    const first = place.y + BOX_HEIGHT / 2 - ((lines.length - 1) * LINE_HEIGHT) / 2;
    lines.forEach((line, i) => {
      const text = element('text', { x: place.x + BOX_WIDTH / 2, y: first + i * LINE_HEIGHT }, group);
      text.textContent = line;
    });
    // Up at the top right corner, down at the bottom right.
    for (const exit of marks.get(room.room) ?? []) {
      const up = UP.has(exit.direction);
      const text = element(
        'text',
        { x: place.x + BOX_WIDTH - 7, y: up ? place.y + 9 : place.y + BOX_HEIGHT - 5, class: 'map-arrow' },
        group,
      );
      text.textContent = up ? '▲' : '▼';
    }
  }
  return svg;
}

// The game's drawing (engine/map_view.cpp): "here ROOM", then each floor with
// its rooms and the exits taken from them, then "list" and MAPPA's list.
function readDrawing(text) {
  const at = text.indexOf('\nlist\n');
  const map = { here: 0, floors: [], text: at < 0 ? '' : `${text.slice(at + 6)}\n` };
  for (const line of (at < 0 ? text : text.slice(0, at)).split('\n')) {
    const words = line.split(' ');
    const floor = map.floors.at(-1);
    if (words[0] === 'here') {
      map.here = Number(words[1]);
    } else if (words[0] === 'floor') {
      map.floors.push({ name: words.slice(2).join(' '), rooms: [], exits: [] });
    } else if (words[0] === 'room' && floor) {
      const [room, column, row] = words.slice(1, 4).map(Number);
      floor.rooms.push({ room, column, row, name: words.slice(4).join(' ') });
    } else if (words[0] === 'exit' && floor) {
      floor.exits.push({
        from: Number(words[1]),
        direction: words[2],
        to: Number(words[3]),
        sameFloor: words[4] === '1',
      });
    }
  }
  return map;
}

export class MapPanel {
  // `panel`: the page's map section, with its sheets' container, its list and the
  // "Cancella la mappa" button; `say` puts a line in the page's status area, and
  // `focusGame` gives the focus back to the game, as every button beside it does.
  constructor({ sheets, list, forget, say, focusGame }) {
    this.sheets = sheets;
    this.list = list;
    this.forgetting = false;
    // A sheet that scrolls can be reached with the keyboard, whenever the panel's
    // width changes.
    if (typeof ResizeObserver === 'function') {
      new ResizeObserver(() => this.markScrolling()).observe(sheets);
    }
    forget.addEventListener('click', () => {
      this.forget();
      say(tr('Mappa cancellata.'));
      focusGame();
    });
    this.showEmpty();
  }

  // --- What the game asks, through its host (web/host.js) ---------------------------
  // The knowledge kept by an earlier visit, '' for none.
  keptKnowledge() {
    return readKept();
  }

  // At every turn start: the knowledge to keep, then the drawing of it.
  keepKnowledge(knowledge) {
    if (!this.forgetting) writeKept(knowledge);
  }

  show(drawing) {
    if (!this.forgetting) this.draw(readDrawing(drawing));
  }

  // Whether the player emptied the map since the game last asked; asked at every
  // turn start, which then starts the map again from the room of now.
  takeForgetting() {
    const forgetting = this.forgetting;
    this.forgetting = false;
    return forgetting;
  }

  // --- The panel ---------------------------------------------------------------------
  forget() {
    writeKept('');
    this.forgetting = true;
    this.showEmpty();
  }

  showEmpty() {
    const note = document.createElement('p');
    note.className = 'map-empty';
    note.textContent = tr('La mappa è vuota: si disegna mentre esplori.');
    this.sheets.replaceChildren(note);
    this.list.textContent = '';
  }

  draw(map) {
    const parts = [];
    let stairs = false;
    for (const floor of map.floors) {
      if (floor.rooms.length === 0) continue;
      const heading = document.createElement('h3');
      heading.textContent = floor.name;
      // Its labels stay at their size: a sheet wider than the panel scrolls.
      const region = document.createElement('div');
      region.className = 'map-scroll';
      region.dataset.floor = floor.name;
      region.append(drawSheet(floor, map.here));
      parts.push(heading, region);
      stairs ||= floor.exits.some((exit) => exit.direction === 'A' || exit.direction === 'B');
    }
    if (parts.length === 0) {
      this.showEmpty();
      return;
    }
    if (stairs) {
      const legend = document.createElement('p');
      legend.className = 'map-legend';
      legend.textContent = tr('▲ e ▼: di qui sei salito o sceso a un altro piano.');
      parts.push(legend);
    }
    this.sheets.replaceChildren(...parts);
    this.list.textContent = map.text;
    this.markScrolling();
  }

  // A sheet that scrolls sideways is a named region that the keyboard reaches.
  markScrolling() {
    for (const region of this.sheets.querySelectorAll('.map-scroll')) {
      const scrolls = region.scrollWidth > region.clientWidth + 1;
      if (scrolls === region.hasAttribute('tabindex')) continue;
      if (scrolls) {
        region.tabIndex = 0;
        region.setAttribute('role', 'region');
        region.setAttribute('aria-label', fill(tr('Mappa: %s, scorre di lato'), region.dataset.floor));
      } else {
        region.removeAttribute('tabindex');
        region.removeAttribute('role');
        region.removeAttribute('aria-label');
      }
    }
  }
}
