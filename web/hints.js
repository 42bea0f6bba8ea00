// The page's "Un suggerimento": a button that asks the game for its next hint,
// exactly as typing SUGGERIMENTO does, and shows the hint in the page's status
// area, where a screen reader hears it once, instead of in the game's text. The
// game keeps what it has told with the game in progress, as it keeps the game.
import { tr } from './language.js';

// What the button sends: the game's own word; only at the game's prompt for a
// command, since a question (BASTA's, the play-again one) would take the word for
// a yes.
// Both, and the turn start, in the game's language (po/web/<code>.po).
const WORD = 'SUGGERIMENTO';
const PROMPT = 'Cosa devo fare ? ';
const TURN_START = 'Sei ';

// The hint in the game's reply to the word, as one text for the status area: the
// reply comes after the echo and its empty line, and before the turn start shown
// again (an empty line, then "Sei ..."); its paragraphs, one a line.
export function hintIn(reply, turnStart = TURN_START) {
  const lines = reply.split('\n');
  let end = lines.length;
  for (let i = lines.length - 1; i > 0; --i) {
    if (lines[i].startsWith(turnStart) && lines[i - 1] === '') {
      end = i - 1;
      break;
    }
  }
  const paragraphs = [];
  let paragraph = [];
  for (const line of lines.slice(2, end)) {
    if (line.trim() === '') {
      if (paragraph.length > 0) paragraphs.push(paragraph.join(' '));
      paragraph = [];
    } else {
      paragraph.push(line.trim());
    }
  }
  if (paragraph.length > 0) paragraphs.push(paragraph.join(' '));
  return paragraphs.join('\n');
}

// Asks `host` (web/host.js) for the next hint: the game reads the word as a line
// typed, and what it writes until it waits for the next line goes to `say`, not to
// the screen. What the player was typing stays in the field, and the word joins
// no list of earlier commands. False when the game is not waiting for a command.
export function askForHint(host, say) {
  const game = host?.gameLanguage;
  if (!host?.isReadingLine() || host.screen.text !== tr(PROMPT, game)) return false;
  const decoder = new TextDecoder();
  let reply = '';
  const { field } = host.elements;
  const draft = field.value;
  const earlier = host.history.length;
  // The reply is the page's own until the game reads again, then everything is
  // as it was.
  host.write = (bytes) => {
    reply += decoder.decode(bytes, { stream: true });
  };
  host.readLine = (max) => {
    delete host.write;
    delete host.readLine;
    host.screen.echoDue = false;  // the echo went with the reply
    say(hintIn(reply + decoder.decode(), tr(TURN_START, game)));
    return host.readLine(max);
  };
  host.sendLine(tr(WORD, game));
  host.history.length = Math.min(host.history.length, earlier);
  field.value = draft;
  return true;
}

// Wires the section's button to whichever game runs: `currentHost()` gives it.
// As every button beside the game, it gives the focus back to the game after.
export function offerHints(button, { currentHost, say, focusGame }) {
  button.addEventListener('click', () => {
    if (!askForHint(currentHost(), say)) {
      say(tr('Il suggerimento arriva appena il gioco aspetta un comando.'));
    }
    focusGame();
  });
}
