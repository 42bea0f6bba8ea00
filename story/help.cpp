// Help: the command summary, its short form for VAI, and the emergency screen
// that hides the game behind a page of statistics.

#include "engine/game.h"
#include "story/story.h"
#include "story/world_numbers.h"

namespace cunicolaria {

namespace {

void command_summary(Game& g) {
  g.empty_line();
  g.say(
      g.tr("N - Nord\n"
           "S - Sud\n"
           "E - Est\n"
           "O - Ovest\n"
           "A - Alto\n"
           "B - Basso"));
  if (g.state.directions_only == 1) {
    g.state.directions_only = 0;
    g.empty_line();
    return;
  }
  g.say(g.tr("? - Inventario"));
  g.empty_line();
  g.say(
      g.tr("SALVA     Registra la situazione attuale del gioco\n"
           "RIPRENDI  Ricomincia il gioco dall'ultima situazione registrata\n"
           "BASTA     Esce dall'avventura"));
  g.empty_line();
  g.say(g.tr("Z         Emergenza! Per riprendere il gioco premere <spazio>"));
  g.empty_line();
  g.empty_line();
  g.say(g.tr("Dammi sempre del tu (es. APRI LA PORTA)."));
  g.empty_line();
  g.say(g.tr("Se vuoi un consiglio, non giocare a pallone in cortile."));
  g.empty_line();
}

// Routine 55. After the summary, a line of the edition's own: its words.
void help(Game& g) {
  g.screen.clear();
  g.empty_line();
  g.say(g.tr("- Comandi principali:"));
  command_summary(g);
  g.say(g.tr("ANNULLA ritira una mossa, MAPPA mostra dove sei stato, SUGGERIMENTO ti aiuta."));
  g.press_space();
  g.screen.clear();
}

// Routine 95: help in room 7, where the girl on the bench expects better.
void help_in_room_7(Game& g) {
  if (g.location(kGirl) == -kHill) {
    g.say(g.tr("Ci sono occasioni in cui un uomo deve sapersela cavare da solo."));
  } else {
    help(g);
  }
}

// Routine 105: VAI without a direction.
void go_where(Game& g) {
  g.say(g.tr("Dimmi solo in che direzione. Basta l'iniziale."));
  g.state.directions_only = 1;
  command_summary(g);
}

// A float rounded to the nearest whole number, halves to the even one, as the
// default rounding does; for the magnitudes below 2^23 that the table holds. Done
// by hand: the one call of the maths library would cost the program loading
// that whole library at every start.
float nearest_even(float value) {
  constexpr float kUnit = 8388608.0f;  // 2^23: past it, a float holds no fraction
  return value >= 0 ? (value + kUnit) - kUnit : (value - kUnit) + kUnit;
}

// Routine 106: the emergency screen, in single precision as it always was.
void emergency_screen(Game& g) {
  Screen& screen = g.screen;
  screen.clear();
  add_bounded(g.state.timer_1, 1);  // no time passes behind the statistics
  screen.print(g.tr("Anno"));
  screen.next_zone();
  screen.print(g.tr("Popolazione (migl.)"));
  screen.next_zone();
  screen.print(g.tr("PNL in mil. di dollari"));
  g.empty_line();
  g.empty_line();
  for (int year = 1971; year <= 1986; ++year) {
    const float thousands = 2.17f * static_cast<float>(year) - 4000.0f;
    const long population = static_cast<long>(nearest_even(thousands));
    const float gnp = 7.421f * static_cast<float>(population);
    screen.print_number(static_cast<long>(year));
    screen.next_zone();
    screen.print("34");
    screen.print_number(population);
    screen.next_zone();
    screen.next_zone();
    screen.print_number(gnp);
    g.empty_line();
  }
  g.wait_for_space();
  screen.clear();
}

}  // namespace

void bind_help(StoryBindings& b) {
  b.routines[55] = help;
  b.routines[95] = help_in_room_7;
  b.routines[105] = go_where;
  b.routines[106] = emergency_screen;
}

}  // namespace cunicolaria
