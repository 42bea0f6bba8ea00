// Fun and its price: throwing the football or the stone breaks something, and
// under the staff's eyes that means a suspension; throwing things at the dean
// means expulsion; the card players of the bar always win; the net catches nothing.
#include "engine/game.h"
#include "story/story.h"
#include "story/world_numbers.h"

namespace cunicolaria {

namespace {

// The corridors, the sunken courtyard and the atrium between them, which the staff
// watch over: every room from the bathroom corridor to the professors' one.
bool under_staffs_eyes(const Game& g) {
  return g.state.room >= kBathroomCorridor && g.state.room <= kProfessorsCorridor;
}

// Routines 50 and 51: the thrown thing is gone for good; where the staff watch,
// so is the player.
void throw_and_break(Game& g, int object, const char* what_broke) {
  g.say(g.tr("CRASH!"));
  g.say(g.tr(what_broke));
  g.location(object) = kNotInPlay;
  if (!under_staffs_eyes(g)) return;
  g.say(
      g.tr("Accorre un cortese membro del personale non docente, che ti acchiappa per\n"
           "un orecchio e ti trascina di peso fino al rettorato.\n"
           "Vieni sospeso fino alla Pentecoste dell'anno prossimo."));
  failure_ending(g);
}

// Routine 50: throwing or playing with the football.
void throw_football(Game& g) {
  throw_and_break(g, kFootball, N_("Devi aver rotto qualcosa..."));
}

// Routine 51.
void throw_stone(Game& g) {
  throw_and_break(g, kStone, N_("Devi aver fracassato qualcosa..."));
}

// Routine 94: anything thrown at the dean; the thing itself stays where it was.
[[noreturn]] void throw_at_dean(Game& g) {
  g.ending_begins(Game::Ending::failure);
  g.say(
      g.tr("Con un'agilità sorprendente per la sua età, il preside si tuffa sotto la\n"
           "scrivania e schiva il tuo lancio maldestro.\n"
           "Senti suonare una sirena d'allarme."));
  g.press_space();
  g.say(
      g.tr("Irrompono dieci guardie armate di mitra, che ti afferrano e ti trascinano via.\n"
           "Vieni espulso dall'università, ma soltanto dopo la rituale fustigazione\n"
           "in mezzo al cortile."));
  failure_ending(g);
}

// Routine 98: a hand of cards with the idlers above the bar.
void play_cards(Game& g) {
  g.say(
      g.tr("Tu e il tuo compagno venite stracciati in un lampo, tra l'ilarità generale.\n"
           "Fortunatamente, alla Scardavilla non si gioca mai a soldi.\n"
           "<Alzati, va', che il posto serve a chi sa giocare>, sbuffa il tuo compagno."));
}

// Routine 90.
void use_net(Game& g) {
  g.say(g.tr("Non riesci a prendere nulla."));
}

}  // namespace

void bind_games(StoryBindings& b) {
  b.routines[50] = throw_football;
  b.routines[51] = throw_stone;
  b.routines[90] = use_net;
  b.routines[94] = throw_at_dean;
  b.routines[98] = play_cards;
}

}  // namespace cunicolaria
