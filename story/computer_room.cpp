// The computer room: the paper bag with the floppy disk, the overheated
// computer, the out-of-town student who cares only for the screen; and the game
// of noughts and crosses that the computer plays against itself.
#include "engine/game.h"
#include "story/story.h"
#include "story/world_numbers.h"

namespace cunicolaria {

namespace {

// Routine 47: the bag gives up its disk once, where the player stands.
void open_bag(Game& g) {
  int& disk = g.location(kDisk);
  if (disk > kNotInPlay) {
    g.say(g.tr("E' vuoto."));
    return;
  }
  g.say(g.tr("Dentro c'è un floppy disk per computer"));
  disk = g.state.room;
}

// Routine 32.
void look_at_disk(Game& g) {
  g.say(g.tr("Non c'è etichetta. E' un normale floppy disk."));
}

// Routine 28: the game on the disk eats twenty minutes, and the first time it
// wins the student, who copies it, signs and goes.
void use_disk(Game& g) {
  g.say(
      g.tr("Sul dischetto c'è un'avventura ambientata in un castello stregato, di tale G.B.\n"
           "Ti metti a giocare; ti diverti molto, ma perdi un sacco di tempo."));
  for (int i = 0; i < 4; ++i) spend_time(g);
  if (g.location(kOutOfTownStudent) == kNotInPlay) return;
  g.say(g.tr("Il fuorisede guarda interessato."));
  spend_time(g);
  g.say(g.tr("Ti chiede se può copiarlo; poi firma la petizione e se ne va salutandoti."));
  g.location(kOutOfTownStudent) = kNotInPlay;
  add_bounded(g.state.signatures, 1);
}

// Routine 30: the petition does not reach him.
void student_ignores_petition(Game& g) {
  g.say(
      g.tr("Il fuorisede, ipnotizzato dallo schermo, pesta sulla tastiera come un ossesso.\n"
           "Non c'è verso di attirare la sua attenzione."));
}

// Routine 62: the screen shows what the student is doing, or what he left on it.
void look_at_computer(Game& g) {
  if (g.location(kOutOfTownStudent) == kNotInPlay) {
    g.say(g.tr("Lo schermo è pieno di scritte che descrivono le sale di un castello."));
  } else {
    g.say(g.tr("Lo schermo è pieno di numeri e grafici."));
  }
}

// Routine 88.
void switch_off_computer(Game& g) {
  g.say(g.tr("L'interruttore è bloccato!"));
}

// Routine 89.
void start_computer(Game& g) {
  g.say(g.tr("E' già acceso."));
}

// Routine 103: a drawn game of noughts and crosses, one board per screen.
void noughts_and_crosses(Game& g) {
  // Each board as its rows from the top; an empty row above a marked one is "".
  static constexpr const char* kBoards[9][3] = {
      {"", "  X", nullptr},    {"O", "  X", nullptr},     {"O X", "  X", nullptr},
      {"O X", "  X", "  O"},   {"O X", "  X", "X O"},     {"O X O", "  X", "X O"},
      {"O X O", "X X", "X O"}, {"O X O", "X X O", "X O"}, {"O X O", "X X O", "X O X"},
  };
  for (const auto& board : kBoards) {
    g.screen.clear();
    for (const char* row : board) {
      if (row != nullptr) g.say(row);
    }
    g.pause(2);
  }
  g.empty_line();
  g.say(g.tr("Sei gentile, a darmi il permesso di giocare: mi diverto così tanto!"));
  g.empty_line();
}

}  // namespace

void bind_computer_room(StoryBindings& b) {
  b.routines[28] = use_disk;
  b.routines[30] = student_ignores_petition;
  b.routines[32] = look_at_disk;
  b.routines[47] = open_bag;
  b.routines[62] = look_at_computer;
  b.routines[88] = switch_off_computer;
  b.routines[89] = start_computer;
  b.routines[103] = noughts_and_crosses;
}

}  // namespace cunicolaria
