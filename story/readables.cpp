// Everything with writing on it: the perfumed note, the accounting manual, the
// tickets, the notices on doors and walls, and the students' magazine, whose
// articles are read one after another.
#include "engine/game.h"
#include "story/story.h"

namespace cunicolaria {

namespace {

// The magazine's articles, in the order they are read.
constexpr int kEditorial = 1;
constexpr int kCanteenArticle = 2;
constexpr int kShowBusinessArticle = 3;

// Routine 56: the outside of the perfumed note.
void look_at_note(Game& g) {
  g.say(g.tr("C'è una scritta, tracciata con del rossetto."));
}

// Routine 29: the note itself.
void read_note(Game& g) {
  look_at_note(g);
  g.say(g.tr("C'è scritto:"));
  g.empty_line();
  g.say(
      g.tr("TI ASPETTO STASERA A MEZZANOTTE IN PUNTO AL NIGHT CLUB LA GATTA ROSSA\n"
           "NON MANCARE"));
  g.empty_line();
  g.say(g.tr("         R."));
  g.empty_line();
  g.empty_line();
}

// Routine 35: the manual, and whose it is.
void read_manual(Game& g) {
  g.say(
      g.tr("E' un libro noiosissimo. Dentro c'è scritto:\n"
           "OSVALDO MATR.4650\n"
           "FORZA INTER! CHI NON SALTA ROSSONERO E'! OLE', OLE', OLE'!"));
  g.empty_line();
}

// Routine 60.
void read_meal_ticket(Game& g) {
  g.say(g.tr("C'è scritto:"));
  g.empty_line();
  g.say(
      g.tr("PER RECLAMI TELEFONARE AL N. 02/2612044 (SEMPRE OCCUPATO)\n"
           "IL BUONO NON E' CEDIBILE"));
}

// Routine 61.
void read_tram_ticket(Game& g) {
  g.say(g.tr("C'è scritto:"));
  g.empty_line();
  g.say(
      g.tr("A.M.A.F.F.U.\n"
           "AZIENDA MUNICIPALE AUTOBUS, FILOTRANVIE E FERROVIE URBANE"));
  g.empty_line();
  g.say(g.tr("N. 2718281"));
  g.empty_line();
  g.say(g.tr("Vale una corsa"));
}

// Routine 46: the canteen's timetable, on the doors of rooms 5 and 8.
void read_canteen_hours(Game& g) {
  g.say(g.tr("C'è una scritta a stampa. Dice:"));
  g.empty_line();
  g.empty_line();
  g.say(g.tr("ORARIO MENSA"));
  g.empty_line();
  g.say(
      g.tr("Dalle 12 alle 14\n"
           "Dalle 19.30 alle 20.30"));
  g.empty_line();
}

// Routine 57: the decree the card players of room 28 play beneath.
void read_rectors_decree(Game& g) {
  g.say(g.tr("E' un decreto ufficiale in caratteri gotici, completo di sigillo. Dice:"));
  g.empty_line();
  g.say(
      g.tr("SIA NOTO A TVTTI ET A CIASCVNO CHE IN QVESTO LOCO,\n"
           "COME IN OGNI ALTRO LOCO DE LA VNIVERSITADE, E' FATTO SEVERO DIVIETO\n"
           "DI FARE SCHIAMAZZI, STREPITI, BACCANO ET OGNI ALTRO RVMORE MOLESTO,\n"
           "ET DI DARSI AI GIVOCHI DE LE CARTE, DE' DADI\n"
           "ET DE LO SCHIAFFO DEL SOLDATO."));
  g.empty_line();
  g.say(g.tr("E' firmato dal Magnifico Rettore in persona."));
  g.empty_line();
}

// Routine 100: the notice in room 19, from a distance.
void look_at_exam_notice(Game& g) {
  g.say(
      g.tr("E' firmato dal prof. Scannapecore, titolare della cattedra di Diritto\n"
           "Fallimentare in liquidazione, equipollente al corso di Relazioni Industriose."));
}

// Routine 101: the same notice, read to the end.
void read_exam_notice(Game& g) {
  look_at_exam_notice(g);
  g.empty_line();
  g.empty_line();
  g.say(
      g.tr("LE ISCRIZIONI AGLI ESAMI DI DIRITTO FALLIMENTARE IN LIQUIDAZIONE\n"
           "SI ACCETTANO ESCLUSIVAMENTE IL GIORNO 14 AGOSTO,\n"
           "DALLE ORE 24.00 ALLE ORE 0.30,\n"
           "PRESSO LA SEGRETERIA STUDENTI."));
}

// Routine 73: the magazine's cover and contents.
void look_at_magazine(Game& g) {
  g.say(
      g.tr("E' un vecchio numero, ingiallito, con i bordi rosicchiati dai topi.\n"
           "Contiene un editoriale, un articolo satirico sulla mensa, una petizione per\n"
           "la casa dei fuorisede, un'intervista a un cantante, il resoconto\n"
           "del primo torneo di tresette di THE SCARDAVILLA\n"
           "e varie altre cosette."));
}

// Routine 76.
void editorial(Game& g) {
  g.say(g.tr("EDITORIALE"));
  g.empty_line();
  g.say(
      g.tr("Un amico che studia in America mi ha scritto mirabilie della vita nel suo\n"
           "campus: le feste, le squadre, i cori, le felpe con lo stemma. Alla fine mi\n"
           "chiedeva se anch'io mi riconoscessi nello spirito della mia università.\n"
           "Non è una domanda facile, perché dubito seriamente che esista uno spirito\n"
           "della Scardavilla. Qui gli studenti arrivano puntuali alle lezioni, spesso\n"
           "soltanto per sentirsi dire che"));
}

// Routine 77.
void canteen_article(Game& g) {
  g.say(g.tr("IL MISTERO DELLA PASTA ALLA PIETRO E ALTRE NOVELLE"));
  g.empty_line();
  g.say(
      g.tr("La via crucis quotidiana dello studente tipo. Mezzogiorno e mezza: dopo\n"
           "quattro ore di lucidi e grafici, il nostro eroe sguscia fuori dall'aula 2,\n"
           "dove si tiene un convegno sponsorizzato da una nota ditta di detersivi, e\n"
           "raggiunge la mensa studenti. E' fortunato: la coda arriva soltanto fino alla\n"
           "segreteria. Da vecchia volpe qual è, si tiene alla larga da quella\n"
           "ressa fumosa e punta dritto al buono pasto, che per i non iniziati è una\n"
           "specie di titolo di credito: un pezzetto di carta che, in teoria, dà diritto\n"
           "a un pasto caldo e, in pratica, a una lunga serie di"));
}

// Routine 78.
void show_business_article(Game& g) {
  g.say(g.tr("SPETTACOLO E DINTORNI"));
  g.empty_line();
  g.say(
      g.tr("Il mondo dello spettacolo nasconde personaggi in disfacimento, storie\n"
           "misteriose e, per chi ne scrive, quella sensazione di essere del giro che\n"
           "rende gli articoli insopportabilmente pomposi. Nemmeno noi ne siamo immuni,\n"
           "ma per una volta il buon senso ci suggerisce che"));
}

// Routine 82: the next article, round and round; an unknown number (a saved
// game can hold one) shows none.
void read_magazine(Game& g) {
  int& article = g.state.article;
  add_bounded(article, 1);
  if (article == 4) article = kEditorial;
  switch (article) {
    case kEditorial:
      editorial(g);
      break;
    case kCanteenArticle:
      canteen_article(g);
      break;
    case kShowBusinessArticle:
      show_business_article(g);
      break;
    default:
      break;
  }
  g.empty_line();
  g.say(g.tr("Eccetera, eccetera, eccetera."));
  g.empty_line();
}

}  // namespace

void bind_readables(StoryBindings& b) {
  b.routines[29] = read_note;
  b.routines[35] = read_manual;
  b.routines[46] = read_canteen_hours;
  b.routines[56] = look_at_note;
  b.routines[57] = read_rectors_decree;
  b.routines[60] = read_meal_ticket;
  b.routines[61] = read_tram_ticket;
  b.routines[73] = look_at_magazine;
  b.routines[76] = editorial;
  b.routines[77] = canteen_article;
  b.routines[78] = show_business_article;
  b.routines[82] = read_magazine;
  b.routines[100] = look_at_exam_notice;
  b.routines[101] = read_exam_notice;
}

}  // namespace cunicolaria
