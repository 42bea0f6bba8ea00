// The gate in via Istria, the corners of the park that nobody may enter, and
// what the player sees when he looks around the buildings.
#include "engine/game.h"
#include "story/story.h"
#include "story/world_numbers.h"

namespace cunicolaria {

namespace {

// The two lines shared by both views of the Liberty building; the first one
// says where it stands.
void building_lines(Game& g, const char* first_line) {
  g.say(g.tr(first_line));
  g.say(
      g.tr("Ospita gli uffici del Magnifico Rettore e quelli del preside: i due non\n"
           "s'incontrano mai, per fortuna, perché ai loro uffici si entra da porte diverse."));
}

// Routine 12: north from the street, past the officer. A card left anywhere but
// in hand or at his feet shuts the player out for good, shown or not.
void officers_gate(Game& g) {
  const int card = g.location(kIdentityCard);
  if (card != kCarried && card != kStreet) {
    g.say(
        g.tr("Il poliziotto non ti fa passare: hai perso il tesserino!\n"
             "Sei in trappola: non potrai entrare mai più alla Scardavilla."));
    failure_ending(g);
  }
  if (g.state.card_shown == 1) {
    // One showing lets the player through once.
    g.state.room = kEntrance;
    g.state.card_shown = 0;
    return;
  }
  g.say(g.tr("Il poliziotto ti ferma con un gesto solenne. Non puoi passare!"));
}

// Routine 14: the officer looks at the card and says nothing.
void show_card(Game& g) {
  g.state.card_shown = 1;
}

// Routine 70: north of room 7, west of room 10, east of room 12.
void rectors_offices(Game& g) {
  g.say(
      g.tr("Da quella parte non puoi andare: ci sono gli uffici del Magnifico Rettore.\n"
           "Sono tabù."));
}

// Routine 74: the corridors and the atrium of the teaching building.
void doors_and_stairs(Game& g) {
  g.say(g.tr("Vedo porte e scale dappertutto."));
}

// Routine 75: north of room 11, west of room 21.
void works_in_progress(Game& g) {
  g.say(
      g.tr("Di là non puoi andare: quell'angolo del parco\n"
           "è eternamente bloccato da lavori in corso."));
}

// Routine 91: the view from the hill.
void view_from_hill(Game& g) {
  building_lines(g, N_("A nord del giardino sorge un'elegante palazzina in stile Liberty."));
}

// Routine 92: the view from the car park, with the tablet on the building.
void view_from_car_park(Game& g) {
  building_lines(g, N_("A ovest del parcheggio sorge un'elegante palazzina in stile Liberty."));
  g.say(g.tr("Sulla facciata spicca una grande lapide di marmo, con su inciso:"));
  g.empty_line();
  g.say(
      g.tr("QVI STVDENS INTRAT DOCTOR EXIBIT\n"
           "SI TAXAS SOLVERIT ET PRAESIDI PLACVERIT"));
  g.empty_line();
  g.say(g.tr("A est del parcheggio si innalza un muro altissimo, senza un solo appiglio."));
}

}  // namespace

void bind_passages(StoryBindings& b) {
  b.routines[12] = officers_gate;
  b.routines[14] = show_card;
  b.routines[70] = rectors_offices;
  b.routines[74] = doors_and_stairs;
  b.routines[75] = works_in_progress;
  b.routines[91] = view_from_hill;
  b.routines[92] = view_from_car_park;
}

}  // namespace cunicolaria
