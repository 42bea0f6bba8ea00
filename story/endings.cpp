// How a game ends: the score, the play-again question, quitting and victory.
#include <algorithm>

#include "engine/game.h"
#include "story/story.h"
#include "story/world_numbers.h"

namespace cunicolaria {

namespace {

[[noreturn]] void goodbye(Game& g) {
  g.empty_line();
  g.empty_line();
  g.say(g.tr("Ciao!"));
  g.empty_line();
  g.stop_program();
}

// Routine 108: quitting, after asking.
void quit(Game& g) {
  g.empty_line();
  if (!g.ask_yes_no(N_("Vuoi smettere di giocare"))) return;
  score_report(g);
  goodbye(g);
}

}  // namespace

void score_report(Game& g) {
  State& s = g.state;
  long long score = 0;
  // The petition and the atrium's notice, first and last in the table, never count.
  for (int k = kDean; k <= kComputer; ++k) {
    if (g.carried(k)) ++score;
  }
  // A restored count can be far beyond twelve; past a million names the score is
  // held at its far end anyway, and the square cannot overflow.
  const long long n = std::clamp(s.signatures, -1'000'000, 1'000'000);
  score += 10 * n * n;
  if (s.timer_2 > 50) score += 9 * n;  // Romolo has arrived
  if (s.shown_room == kStreet) score -= 38;
  s.score = static_cast<int>(std::clamp<long long>(score, -kLargestSavedValue, kLargestSavedValue));

  g.empty_line();
  // A negative score stands one blank further from the words.
  g.say_filled(g.tr("Il tuo punteggio è%s%s"),
               {s.score < 0 ? " " : "", Screen::number_text(static_cast<long>(s.score))});

  if (s.score < 350) {
    g.say(g.tr("Un disastro."));
  } else if (s.score < 410) {
    g.say(g.tr("Un mezzo disastro."));
  } else if (s.score < 550) {
    g.say(g.tr("Non hai combinato molto."));
  } else if (s.score < 660) {
    g.say(
        g.tr("Quasi accettabile...\n"
             "Quasi."));
  } else if (s.score < 900) {
    g.say(g.tr("Buonino..."));
  } else if (s.score < 1100) {
    g.say(g.tr("Buono."));
  } else {
    g.say(g.tr("Ce l'avevi quasi fatta..."));
  }
}

void play_again_question(Game& g) {
  g.empty_line();
  g.empty_line();
  tell_of_taking_back_the_ending(g);
  if (g.ask_yes_no(N_("Vuoi giocare ancora"))) g.restart_program();
  goodbye(g);
}

void victory_ending(Game& g) {
  g.ending_begins(Game::Ending::victory);
  g.say(
      g.tr("Il preside strabuzza gli occhi.\n"
           "<Ce l'hai fatta! Ci sai proprio fare: gli studenti avranno il loro appello>.\n"
           "Poi guarda pensoso, dalla grande finestra, i tetti della città."));
  g.empty_line();
  g.say(g.tr("Saluti deferente e scendi giù nel piazzale."));
  g.press_space();
  g.say(
      g.tr("La notizia del successo fa il giro dell'ateneo in un baleno, e diventi il\n"
           "beniamino dei tuoi compagni. Un'assemblea generale degli studenti ti elegge\n"
           "Rappresentante a vita, e il Rettore in persona, con una solenne cerimonia\n"
           "nella cappella dell'università, ti nomina Paladino degli Studenti."));
  g.empty_line();
  g.say(g.tr("Complimenti: qui finisce gloriosamente la tua avventura."));
  g.empty_line();
  g.say(g.tr("Ciao."));
  g.stop_program();
}

void bind_endings(StoryBindings& b) {
  b.routines[108] = quit;
}

}  // namespace cunicolaria
