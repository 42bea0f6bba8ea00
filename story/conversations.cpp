// Talking to people, kissing and caressing them, offering money, sitting down
// and insulting the game: mostly fixed replies, and a few gestures that change
// the world (the kiss on the hill, the child and the cat running away, the
// barman's punch, the restart).
#include "engine/game.h"
#include "story/story.h"
#include "story/world_numbers.h"

namespace cunicolaria {

namespace {

// The cashier's answer: "bla" this many times between the first and the last.
constexpr int kBlaCount = 200;

// Routine 9.
void caress_girl(Game& g) {
  g.say(g.tr("Ehi, ehi, ehi..."));
}

// Routine 10: the kiss on the hill. The player wakes up in a classroom, some
// time later, with her name on the petition, her note in his pocket and his
// identity card left behind on the hill.
void kiss_girl(Game& g) {
  g.say(g.tr("E' meraviglioso..."));
  g.state.room = kClassroom;
  spend_time(g);
  spend_time(g);
  spend_time(g);
  g.pause(5);
  g.press_space();
  add_bounded(g.state.signatures, 1);
  g.say(g.tr("Riprendi i sensi dopo qualche tempo. Non capisci bene dove sei."));
  g.location(kGirl) = kNotInPlay;
  g.location(kPerfumedNote) = kCarried;
  if (g.location(kIdentityCard) == kCarried) g.location(kIdentityCard) = kHill;
  g.say(g.tr("Non ricordi nulla. Hai i capelli scompigliati. Sei solo."));
}

// Routine 13: the police officer at the gate.
void talk_to_officer(Game& g) {
  g.say(
      g.tr("Il poliziotto non ti degna di una risposta: si limita a fissarti,\n"
           "impassibile, da dietro i suoi occhiali da sole a specchio."));
}

// Routine 15: hands off the bar staff. The barman throws the punch whichever of
// the two was touched, and the game is over.
void touch_bar_staff(Game& g) {
  g.say(
      g.tr("Il simpatico barista ti atterra con un pugno sul naso.\n"
           "Ti portano via con un'ambulanza."));
  failure_ending(g);
}

// Routine 17: kissed in front of the registry, the child runs to room 37.
void kiss_child_at_registry(Game& g) {
  g.say(g.tr("La bimba fugge a gambe levate."));
  g.location(kChild) = -kChildClassroom;
}

// Routine 18: kissed in room 37, she runs back to the registry.
void kiss_child_in_classroom(Game& g) {
  g.say(g.tr("La bambina scappa precipitosamente."));
  g.location(kChild) = -kRegistry;
}

// Routine 19.
void caress_cat(Game& g) {
  g.say(g.tr("Il micio si mette a fare le fusa e ti si struscia contro la gamba."));
}

// Routine 20: the cat will not be taken; from the car park it runs to the gateway.
void take_cat_in_car_park(Game& g) {
  g.say(g.tr("Il gatto fugge a lunghi balzi."));
  g.location(kCat) = kEntrance;
}

// Routine 21: and from the gateway back to the car park.
void take_cat_at_gateway(Game& g) {
  g.say(g.tr("Il micio scappa velocissimo."));
  g.location(kCat) = kCarPark;
}

// Routine 24: the distinguished gentleman in the small room.
void talk_to_gentleman(Game& g) {
  g.say(
      g.tr("<In che cosa potrei mai esserLe della benché minima utilità?>,\n"
           "ti chiede il signore distinto con tono cortese."));
}

// Routine 36: the professor or his assistant.
void talk_to_professor(Game& g) {
  g.say(g.tr("Finge di non sentirti."));
}

// Routine 44.
void kiss_nina(Game& g) {
  g.say(
      g.tr("Nina sorride del tuo goffo tentativo e ti stampa un ceffone da manuale.\n"
           "Vedi, in pieno giorno, tutte le stelle dell'Orsa Maggiore."));
}

// Routine 58: the card players, beyond conversation.
void talk_to_card_players(Game& g) {
  g.say(
      g.tr("I quattro non sono in grado di risponderti: il gioco d'azzardo, il fumo\n"
           "e mille altri vizi li hanno ridotti a non saper più mettere insieme un discorso\n"
           "di senso compiuto. Biascicano frasi smozzicate, borbottano, gorgogliano.\n"
           "A un tratto uno di loro, tra una mano e l'altra, attacca una canzonaccia\n"
           "da osteria, e gli altri gli vanno dietro stonando a squarciagola."));
  g.empty_line();
  g.say(g.tr("E' uno spettacolo pietoso."));
}

// Routine 63.
void talk_to_nina(Game& g) {
  g.say(
      g.tr("Nina ti risponde a monosillabi, senza alzare gli occhi dal libro:\n"
           "sta ripassando i verbi irregolari tedeschi. Gehen, ging, gegangen..."));
}

// Routine 64: the switchboard operator, who remembers better days.
void talk_to_operator(Game& g) {
  g.say(
      g.tr("Il centralinista attacca un'accorata apologia dei bei tempi andati, quando\n"
           "si studiava sul serio, e tu resti intrappolato a chiacchierare per un bel po'."));
  spend_time(g);
}

// Routine 65.
void talk_to_child(Game& g) {
  g.say(g.tr("La bimba continua a piangere disperatamente."));
}

// Routine 69: anyone or anything without a conversation of its own.
void talk_to_wall(Game& g) {
  g.say(g.tr("E' proprio come parlare al muro... Non ti presta la minima attenzione."));
}

// Routine 71: anyone or anything else, kissed.
void kiss_anything(Game& g) {
  g.say(g.tr("Faccio finta di non capire."));
}

// Routine 72: PARLA BIDELLO before the member of staff.
void talk_to_janitor(Game& g) {
  g.say(
      g.tr("<Bidello a chi? Io non sono un bidello>, s'inalbera il cortese signore.\n"
           "<Sono un membro del personale non docente, se permette!>."));
}

// Routine 79: PARLA on its own.
void talk_to_oneself(Game& g) {
  g.say(
      g.tr("Fare il rappresentante degli studenti è un mestiere che logora i nervi,\n"
           "d'accordo, ma cerca di non parlare da solo: la gente ti guarda, e finisci\n"
           "per fare la figura del fesso."));
}

// Routine 80: the cashier's answer, one logical line that the screen wraps.
void talk_to_cashier(Game& g) {
  g.screen.print(g.tr("<Bla "));
  const std::string_view bla = g.tr("bla ");
  for (int i = 0; i < kBlaCount; ++i) g.screen.print(bla);
  g.screen.print(g.tr("bla.>, ti risponde."));
  g.screen.end_line();
}

// Routine 81: the barman has read a best-seller.
void talk_to_barman(Game& g) {
  g.say(
      g.tr("Il barista si lancia in un'appassionata disquisizione su un romanzo di\n"
           "gran successo, sui Templari e su un complotto universale. Quando arriva\n"
           "alle confraternite segrete, ti arrendi e smetti di stargli dietro."));
}

// Routine 83: the cat, a perfect gentleman.
void talk_to_cat(Game& g) {
  g.say(
      g.tr("Il gatto ti squadra, si liscia i baffi e ti risponde con squisita cortesia:\n"
           "<Mi perdoni, ma, come lei ben sa, io non parlo. Una conversazione con me\n"
           "la annoierebbe oltre ogni misura, e non vorrei mai farle perdere del\n"
           "tempo prezioso>."));
}

// Routine 93: MOSTRA DENARO.
void offer_money(Game& g) {
  g.say(g.tr("Chi stai cercando di corrompere?"));
}

// Routine 97: an insult, and the game starts over.
[[noreturn]] void insult(Game& g) {
  g.say(g.tr("Ora ti faccio vedere io..."));
  g.pause(4);
  g.restart_program();
}

// Routine 102: sitting down.
void sit_down(Game& g) {
  g.say(g.tr("Fatto."));
}

}  // namespace

void bind_conversations(StoryBindings& b) {
  b.routines[9] = caress_girl;
  b.routines[10] = kiss_girl;
  b.routines[13] = talk_to_officer;
  b.routines[15] = touch_bar_staff;
  b.routines[17] = kiss_child_at_registry;
  b.routines[18] = kiss_child_in_classroom;
  b.routines[19] = caress_cat;
  b.routines[20] = take_cat_in_car_park;
  b.routines[21] = take_cat_at_gateway;
  b.routines[24] = talk_to_gentleman;
  b.routines[36] = talk_to_professor;
  b.routines[44] = kiss_nina;
  b.routines[58] = talk_to_card_players;
  b.routines[63] = talk_to_nina;
  b.routines[64] = talk_to_operator;
  b.routines[65] = talk_to_child;
  b.routines[69] = talk_to_wall;
  b.routines[71] = kiss_anything;
  b.routines[72] = talk_to_janitor;
  b.routines[79] = talk_to_oneself;
  b.routines[80] = talk_to_cashier;
  b.routines[81] = talk_to_barman;
  b.routines[83] = talk_to_cat;
  b.routines[93] = offer_money;
  b.routines[97] = insult;
  b.routines[102] = sit_down;
}

}  // namespace cunicolaria
