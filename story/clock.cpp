// The afternoon's clock: the five timed events, the watch, waiting, and the
// story of a failed mission that the sunset and a few mishaps end with.
#include "engine/game.h"
#include "story/story.h"
#include "story/world_numbers.h"

namespace cunicolaria {

namespace {

// Timer 1: the minutes left until sunset, with what can be heard and seen meanwhile.
void sunset_clock(Game& g) {
  const int t = g.state.timer_1;
  if (t == 148) g.say(g.tr("Qualcuno, da qualche parte, sta suonando un'armonica."));
  if (t == 96) {
    g.say(
        g.tr("Da lontano giunge un urlo straziante, come di un'anima dannata...\n"
             "o di qualcuno che ha appena visto i risultati dello scritto di\n"
             "matematica finanziaria."));
  }
  if (t == 43) g.say(g.tr("Sbrigati! Il sole tramonta fra tre quarti d'ora."));
  if (t <= 0) {
    g.say(g.tr("Il sole è ormai tramontato!"));
    failure_ending(g);
  }
  outdoors_test(g);
  if (g.state.outdoors == 1) {
    if (t < 13) g.say(g.tr("Il sole che tramonta tinge d'arancio il cielo cristallino."));
    if (t == 37 || t == 128 || t == 231) g.say(g.tr("Vedo passare una rondine."));
    if (t == 56 || t == 178) g.say(g.tr("Vedo passare un aereo a reazione."));
  }
  if (t == 7) {
    g.say(
        g.tr("Qualcuno, da qualche parte, intona una canzonetta:\n"
             "<Goodbye, little sun, you're sinking down behind the hill,\n"
             "and all my hopes are sinking too, and so they always will...>"));
  }
}

// Timer 2: Romolo turns up at the gate once the count after the call runs out.
void romolo_arrives(Game& g) {
  if (g.state.timer_2 > 0) return;
  g.location(kRomolo) = -kStreet;
  g.state.timer_2 = 3500;
}

// Timer 3: the professor and his assistant shuttle between rooms 20 and 18.
void professor_rounds(Game& g) {
  if (g.state.timer_3 > 0) return;
  g.state.timer_3 = 11;
  int& professor = g.location(kProfessor);
  if (professor == -g.state.room) g.say(g.tr("Il professore e l'assistente se ne vanno."));
  const int next = professor == -kProfessorsCorridor ? -kSunkenCourtyard : -kProfessorsCorridor;
  professor = next;
  g.location(kAssistant) = next;
}

// Timers 4 and 5 are never started by the game; a restored file may run them.
void spare_timer_4(Game& g) {
  g.empty_line();
  g.say(g.tr("T4"));
}

void spare_timer_5(Game& g) {
  g.empty_line();
  g.say(g.tr("T5"));
}

// Routine 31: the watch, which takes no time to look at.
void look_at_watch(Game& g) {
  const int watch = g.location(kWatch);
  if (watch != kCarried && watch != g.state.room) {
    g.say(g.tr("Non hai l'orologio!"));
    return;
  }
  int m = g.state.timer_1;
  int hours = 7;
  int minutes = 30;
  add_bounded(g.state.timer_1, 1);
  if (m > 60) {
    // Whole hours at once: a restored clock may hold millions of minutes.
    hours -= (m - 1) / 60;
    m -= (m - 1) / 60 * 60;
  }
  do {
    --m;
    if (--minutes == -1) {
      minutes = 59;
      --hours;
    }
  } while (m > 0);
  // More than 390 minutes before sunset is before one o'clock: the watch has
  // twelve hours on its face, so 0:59 reads 12:59.
  if (hours < 1) hours = ((hours - 1) % 12 + 12) % 12 + 1;
  // Each part an item of its own on the screen, the numbers in its number format.
  // English says "1 minute": the same line for one minute has its own translation.
  const std::string_view pattern =
      minutes == 1 ? g.trc("one minute", "Sono le%se%s.") : g.tr("Sono le%se%s.");
  g.say_filled(pattern, {Screen::number_text(static_cast<long>(hours)),
                         Screen::number_text(static_cast<long>(minutes))});
  g.say(g.tr("Il sole tramonta alle sette e mezza..."));
}

// Routine 59: waiting costs five minutes more than a turn.
void wait(Game& g) {
  g.say(g.tr("Aspettiamo..."));
  spend_time(g);
  g.pause(5);
}

}  // namespace

void spend_time(Game& g) {
  State& s = g.state;
  s.timer_1 -= 5;
  if (s.timer_1 <= 0) s.timer_1 = 1;
  if (s.timer_2 > 0) {
    s.timer_2 -= 5;
    if (s.timer_2 <= 0) s.timer_2 = 1;
  }
}

void outdoors_test(Game& g) {
  const int r = g.state.shown_room;
  const bool outside = r < kSwitchboard || (r >= kRegistry && r <= kBenchSquare) ||
                       r == kSunkenCourtyard || r == kGardenPath || r == kGentlemansRoom;
  g.state.outdoors = outside ? 1 : 0;
}

void failure_ending(Game& g) {
  g.ending_begins(Game::Ending::failure);
  g.press_space();
  g.say(
      g.tr("La tua missione è fallita.\n"
           "Fuggi lontano dalla Scardavilla, con la coda tra le gambe, roso dalla vergogna."));
  g.empty_line();
  g.say(
      g.tr("Un mese dopo sei in fila alla segreteria dell'università statale, con una\n"
           "barba lunga una spanna, fatta crescere apposta per non farti riconoscere,\n"
           "e ti iscrivi a Lettere, dove ti laureerai al sesto anno fuori corso."));
  g.press_space();
  g.say(
      g.tr("Nel frattempo ti tocca il servizio militare e, già che ci sei, fai domanda\n"
           "come volontario nei paracadutisti."));
  g.empty_line();
  g.say(
      g.tr("La notte di Ognissanti, mentre strisci nel fango delle paludi maremmane\n"
           "con uno zaino di venticinque chili sulla schiena e la pioggia che ti entra\n"
           "fin nelle mutande, ripensi con rimorso ai tuoi compagni di corso:\n"
           "per colpa tua, a novembre, niente appello straordinario.\n"
           "A quest'ora staranno maledicendo il tuo nome davanti alla bacheca."));
  g.empty_line();
  g.empty_line();
  g.say(g.tr("La tua avventura termina qua."));
  g.press_space();
  score_report(g);
  play_again_question(g);
}

void bind_clock(StoryBindings& b) {
  b.timer_events[1] = sunset_clock;
  b.timer_events[2] = romolo_arrives;
  b.timer_events[3] = professor_rounds;
  b.timer_events[4] = spare_timer_4;
  b.timer_events[5] = spare_timer_5;
  b.routines[31] = look_at_watch;
  b.routines[59] = wait;
}

}  // namespace cunicolaria
