// The title screen and the two pages of introduction that open every game.
#include <string>

#include "console/utf8.h"
#include "engine/game.h"
#include "story/story.h"
#include "story/world_numbers.h"

namespace cunicolaria {

namespace {

// The column that centres a title line: (78 - length) / 2, a half going to the
// even neighbour.
int title_column(std::size_t length) {
  // The length is cast before subtracting: in std::size_t a title longer than 78 would wrap to a
  // huge number instead of going negative.
  const int twice = 78 - static_cast<int>(length);
  int column = twice / 2;
  // Length 71 gives twice = 7 and column 3, which is odd, so it becomes 4; length 73 gives 5 and
  // column 2, which stays.
  if (twice % 2 != 0 && column % 2 != 0) ++column;
  return column;
}

// Kept here in Italian; introduction passes it through g.tr only when it is shown.
constexpr const char* kFirstPage =
    N_("Sei il rappresentante degli studenti della Libera Università Internazionale\n"
       "Scardavilla. E' un bel pomeriggio di settembre, l'ateneo è quasi deserto e tu\n"
       "sei venuto a chiedere al preside il solito appello straordinario di novembre,\n"
       "quello che salva ogni anno mezza facoltà. Sali le scale verso il suo ufficio\n"
       "fischiettando, con l'aria di chi ha già la vittoria in tasca.");

constexpr const char* kSecondPage =
    N_("Il preside ti accoglie con molta cordialità, ma si dice desolato: non\n"
       "può concedere nessun appello oltre a quelli già in calendario.\n"
       "Tu insisti, in nome di tutti gli studenti, ma lui non si smuove di un\n"
       "millimetro. Alla fine sospira e ti indica l'unica strada: dovrai portargli,\n"
       "entro il tramonto, una petizione firmata da almeno dodici studenti.\n"
       "Resti di sasso: l'università, in questi giorni, è praticamente deserta!\n"
       "Il preside, premuroso, ti riaccompagna fino alle scale.\n"
       "Scendi nel parchetto con le gambe di ricotta, e ormai non ti resta che\n"
       "prendere un foglio di carta, scriverci sopra la petizione e partire,\n"
       "cuore in gola e penna in mano, alla ricerca di dodici firme.");

void introduction(Game& g) {
  Screen& screen = g.screen;
  screen.clear();
  for (const std::string& line : g.read_titles()) {
    screen.end_line();
    // Counted with utf8::length because an accented letter takes several bytes, and a byte count
    // would push the line off centre.
    screen.move_to_column(title_column(utf8::length(line)));
    screen.print(line);
  }

  // Keys typed while the tables were loading do not count.
  while (screen.key_pending()) {
  }
  // Any key but the space is read and dropped. With the queue emptied first, an early space cannot
  // skip the title.
  while (screen.read_key() != " ") {
  }

  screen.clear();
  g.empty_line();
  g.say(g.tr(kFirstPage));
  g.press_space();
  g.say(g.tr(kSecondPage));

  // The starting timers and room are written only after both pages have been shown.
  g.state.timer_1 = 300;
  g.state.timer_3 = 3;
  g.state.room = kBenchSquare;
}

}  // namespace

// introduction has internal linkage, so other files can reach it only through this pointer.
void bind_introduction(StoryBindings& b) {
  b.introduction = introduction;
}

}  // namespace cunicolaria
