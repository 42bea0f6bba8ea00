// The page's "Un suggerimento": a button that asks the game for its next hint,
// exactly as typing SUGGERIMENTO does, and shows the hint in the page's status
// area, where a screen reader hears it once, instead of in the game's text. The
// game hands the hint over as its lines (Host.askBeside in web/host.js), and
// keeps what it has told with the game in progress, as it keeps the game.
import { tr } from './language.js';

// What the button asks for: the game's own word, in the game's language
// (po/web/<code>.po).
const WORD = 'SUGGERIMENTO';

// The game's reply, its lines joined by line ends, as one text for the status
// area: its paragraphs, between the empty lines, one a line.
export function hintText(reply) {
  const paragraphs = [];
  let paragraph = [];
  for (const line of reply.split('\n')) {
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

// Asks `host` (web/host.js) for the next hint, which goes to `say`. What the player
// was typing stays in the field, and the word joins no list of earlier commands.
// False when the game is not waiting for a command (a question, BASTA's or the
// play-again one, would take the word for an answer).
export function askForHint(host, say) {
  if (!host) return false;
  return host.askBeside(tr(WORD, host.gameLanguage), (reply) => say(hintText(reply)));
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
