// The petition: who signs it, what each signer wants, counting the names, and
// the dean's check in his office.
#include "engine/game.h"
#include "story/story.h"
#include "story/world_numbers.h"

namespace cunicolaria {

namespace {

// The number of names the dean wants, no more and no fewer.
constexpr int kSignaturesWanted = 12;

// Routine 8: LASCIA PETIZIONE anywhere but before the dean or Nina.
void refuse_to_drop_petition(Game& g) {
  g.say(g.tr("Giammai! Piuttosto la morte!"));
}

// Routine 11: the red-haired girl only smiles, more and then less mischievously.
void girl_smiles(Game& g) {
  if (g.location(kGirl) == kNotInPlay) return;
  if (g.state.smile_toggle == 1) {
    g.say(g.tr("La ragazzina si limita a sorridere maliziosamente."));
    g.state.smile_toggle = 0;
  } else {
    g.say(g.tr("La ragazzina si limita a sorridere."));
    g.state.smile_toggle = 1;
  }
}

// Routine 16: consoling the crying child earns her name.
void console_child(Game& g) {
  g.say(
      g.tr("E' una matricola ingenua, ancora spaesata tra viali, aule e sportelli chiusi.\n"
           "Poverina, presto si abituerà anche lei alla dura vita della Scardavilla.\n"
           "La consoli come puoi; lei firma la petizione e se ne va fischiettando."));
  g.location(kChild) = kNotInPlay;
  add_bounded(g.state.signatures, 1);
}

// Routine 22: the player's own name, once.
void sign_petition(Game& g) {
  g.say(g.tr("Fatto."));
  if (g.state.self_signed == 1) return;
  g.state.self_signed = 1;
  add_bounded(g.state.signatures, 1);
}

// Routine 33: the four card players sign together, once.
void card_players_sign(Game& g) {
  if (g.state.players_signed == 1) return;
  g.state.players_signed = 1;
  add_bounded(g.state.signatures, 4);
  g.say(g.tr("I quattro firmano e si rimettono subito a giocare."));
}

// Routine 34.
void count_signatures(Game& g) {
  const int n = g.state.signatures;
  if (n == 0) {
    g.say(g.tr("Non ce n'è nessuna."));
  } else if (n == 1) {
    g.say(g.tr("Ce n'è una soltanto."));
  } else {
    g.say_filled(g.tr("Ce ne sono%s."), {Screen::number_text(static_cast<long>(n))});
  }
}

// Routine 37: the dean's check. Only exactly twelve names win; any other count
// sends the player back down to the square, petition in hand.
void dean_checks_petition(Game& g) {
  const int n = g.state.signatures;
  if (n == 0 || n == 1) {
    g.say(
        g.tr("<Mi prendi in giro, ragazzo? Fila un po'>\n"
             "fa il preside."));
  }
  if (n > 1 && n < kSignaturesWanted) {
    g.say(g.tr("<Har, har, har!>, ride il preside."));
    g.say_filled(g.tr("<Ci sono solo%sfirme!>"), {Screen::number_text(static_cast<long>(n))});
  }
  if (n == kSignaturesWanted) victory_ending(g);
  g.say(g.tr("Scendi le scale frastornato, esci all'aria aperta e respiri a pieni polmoni."));
  g.state.room = kBenchSquare;
}

// Routine 38: at the gate only Romolo signs; the officer never does.
void petition_at_gate(Game& g) {
  if (g.location(kRomolo) != -kStreet) {
    g.say(
        g.tr("Il poliziotto non vuole firmare.\n"
             "E comunque la sua firma non sarebbe valida."));
    return;
  }
  add_bounded(g.state.signatures, 1);
  g.location(kRomolo) = kNotInPlay;
  g.say(g.tr("Romolo firma volentieri, poi scappa di nuovo a casa a studiare."));
}

// Routine 45: Nina signs once, for a just cause.
void nina_signs(Game& g) {
  if (g.state.nina_signed == 1) {
    g.say(g.tr("<Ho già firmato, scioccone>, ti dice."));
    return;
  }
  g.say(
      g.tr("<Se è per una giusta causa, firmo volentieri>, dice Nina, e in fondo alla\n"
           "petizione scrive il suo nome con una calligrafia da prima della classe."));
  add_bounded(g.state.signatures, 1);
  g.state.nina_signed = 1;
}

// Routine 48: the perpetual student signs once he has had his meal ticket.
void perpetual_student_asked(Game& g) {
  if (g.location(kPerpetualStudent) == kNotInPlay) return;
  if (g.location(kMealTicket) > kNotInPlay) {
    g.say(g.tr("<Mi dai un buono-pasto?>, chiede il fuoricorso."));
    return;
  }
  g.say(
      g.tr("<Finalmente un'iniziativa seria! Qua la penna, che firmo subito>, esulta.\n"
           "Il fuoricorso scarabocchia la firma sulla petizione e, andandosene, si volta:\n"
           "<Se l'appello ce lo danno davvero, mi tocca mettermi a studiare già da\n"
           "oggi pomeriggio>, aggiunge strizzandoti l'occhio."));
  add_bounded(g.state.signatures, 1);
  g.location(kPerpetualStudent) = kNotInPlay;
}

// Routine 49: the meal ticket changes hands; the name comes when asked.
void hand_over_meal_ticket(Game& g) {
  g.say(g.tr("<Grazie mille>, fa il fuoricorso afferrando prontamente il buono."));
  g.location(kMealTicket) = kNotInPlay;
}

// Routine 52: the two final-year students talk the player out of the room.
void final_year_students(Game& g) {
  g.say(
      g.tr("I due attaccano una dotta dissertazione su rappresentanti e rappresentati,\n"
           "rappresentanza e rappresentatività, politica e partitica, preponente e agente."));
  spend_time(g);
  g.state.room = kCorridorBelow;
  g.say(g.tr("Esci dall'aula disgustato, mentre quei due continuano a parlarsi addosso."));
}

// Routine 53: asking Osvaldo, who has no use for a November date.
void osvaldo_asked(Game& g) {
  if (g.location(kOsvaldo) == kNotInPlay) return;
  g.say(
      g.tr("Osvaldo scoppia in una fragorosa risata.\n"
           "<Ragioneria è l'unico esame che mi manca, e lo do a febbraio!>, ti dice.\n"
           "In quel preciso istante capisci di odiarlo con tutto il cuore."));
}

// Routine 54: Osvaldo takes the accounting manual and signs.
void hand_over_manual(Game& g) {
  if (g.location(kOsvaldo) == kNotInPlay) return;
  g.say(g.tr("Osvaldo prende il libro, firma la petizione e se ne va avvilitissimo."));
  g.location(kManual) = kNotInPlay;
  g.location(kOsvaldo) = kNotInPlay;
  add_bounded(g.state.signatures, 1);
}

// Routine 66: asking for a name where the child cries, or cried.
void ask_where_child_cries(Game& g) {
  if (g.location(kChild) == -g.state.room) {
    g.say(g.tr("La bimba continua a piangere disperatamente."));
  } else {
    g.say(g.tr("E a chi, di grazia?"));
  }
}

// Routine 99: everything carried but the petition goes on the floor; the meal
// ticket in the perpetual student's garden and the manual before Osvaldo are
// handed over at once.
void empty_pockets(Game& g) {
  // Objects 2 to 41: the perfumed note is the last one that can be carried.
  for (int k = kPetition + 1; k <= kPerfumedNote; ++k) {
    if (g.location(k) == kCarried) g.location(k) = g.state.room;
  }
  if (g.location(kMealTicket) == kGardenPath) hand_over_meal_ticket(g);
  if (g.location(kManual) == kOsvaldoRoom) hand_over_manual(g);
}

// Routine 104: a chat with Romolo, pleasant and slow.
void talk_to_romolo(Game& g) {
  g.say(g.tr("Chiacchierate amabilmente dei molti amici in comune."));
  spend_time(g);
}

// Routine 107: FIRMA on its own.
void sign_what(Game& g) {
  g.say(g.tr("Firma cosa?"));
}

}  // namespace

void bind_petition(StoryBindings& b) {
  b.routines[8] = refuse_to_drop_petition;
  b.routines[11] = girl_smiles;
  b.routines[16] = console_child;
  b.routines[22] = sign_petition;
  b.routines[33] = card_players_sign;
  b.routines[34] = count_signatures;
  b.routines[37] = dean_checks_petition;
  b.routines[38] = petition_at_gate;
  b.routines[45] = nina_signs;
  b.routines[48] = perpetual_student_asked;
  b.routines[49] = hand_over_meal_ticket;
  b.routines[52] = final_year_students;
  b.routines[53] = osvaldo_asked;
  b.routines[54] = hand_over_manual;
  b.routines[66] = ask_where_child_cries;
  b.routines[99] = empty_pockets;
  b.routines[104] = talk_to_romolo;
  b.routines[107] = sign_what;
}

}  // namespace cunicolaria
