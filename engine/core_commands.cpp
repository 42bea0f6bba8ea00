// The ordinary verbs: moving, taking, dropping, looking, the inventory, pushing.
#include "engine/core_commands.h"

#include "engine/game.h"

namespace cunicolaria {

namespace {

// Routine 1: the verb is a direction, 1 to 6, which indexes the exits.
void move(Game& g) {
  const std::string& exits = g.tables.room(g.state.room).exits;
  // Each exit is two digits, in the order of the directions: verb 3 starts at 4, so in "000012" it
  // reads "12" and leads to room 12. "00", or a string too short for the field, means no way out.
  const std::size_t field = static_cast<std::size_t>(g.command.verb - 1) * 2;
  int target = 0;
  if (exits.size() >= field + 2) target = (exits[field] - '0') * 10 + (exits[field + 1] - '0');
  if (target == 0) {
    g.say(g.tr("Di li' non puoi andare."));
  } else {
    g.state.room = target;
  }
}

// Routine 2.
void take(Game& g) {
  // A reference, so that assigning to it below moves the object itself.
  int& where = g.location(g.command.object_index);
  if (where == kCarried) {
    g.say(g.tr("Gia' fatto."));
  } else if (where < 0) {
    // Any negative location but kCarried marks an object that cannot be taken.
    g.say(g.tr("Non e' possibile."));
  } else {
    where = kCarried;
    g.say(g.tr("Fatto."));
  }
}

// Routine 3.
void drop(Game& g) {
  const int k = g.command.object_index;
  // Index 0 is answered as an object not held, before carried() is asked.
  if (k == 0 || !g.carried(k)) {
    g.say(g.tr("Non ce l'hai."));
  } else {
    g.location(k) = g.state.room;
    g.say(g.tr("Fatto."));
  }
}

// Routine 4.
void look(Game& g) {
  g.say(g.tr("Non noto nulla di particolare."));
}

// Routine 27.
void push_or_throw(Game& g) {
  g.say(g.tr("Insomma, che stai cercando di fare?"));
}

}  // namespace

// Routine 7.
void inventory(Game& g) {
  g.say(g.tr("Possiedi:"));
  g.empty_line();
  // This overwrites the state's value, for whoever calls inventory().
  g.state.shown_room = 0;
  g.list_objects_at(g.tr("- "));
}

void bind_core_commands(StoryBindings& b) {
  // The index is the routine's number; the other slots are left untouched.
  b.routines[1] = move;
  b.routines[2] = take;
  b.routines[3] = drop;
  b.routines[4] = look;
  b.routines[7] = inventory;
  b.routines[27] = push_or_throw;
}

}  // namespace cunicolaria
