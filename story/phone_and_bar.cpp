// Spending the little money the player has: the telephone token and the call to
// Romolo, the meal ticket, the bar; and the fountains, which are free.
#include "engine/core_commands.h"
#include "engine/game.h"
#include "story/story.h"
#include "story/world_numbers.h"

namespace cunicolaria {

namespace {

// Turns until Romolo reaches the gate after the call.
constexpr int kRomoloDelay = 40;
// The ordinary take, for a meal ticket the player has already bought.
constexpr int kTakeRoutine = 2;

// The money has no amount: it is either at hand, carried or at the player's
// feet, or gone, and the first purchase spends all of it.
bool money_at_hand(Game& g) {
  const int money = g.location(kMoney);
  return money == kCarried || money == g.state.room;
}

// The shared reply of the bar when the money is gone or left elsewhere.
void lack_of_money(Game& g) {
  g.say(g.tr("Non hai abbastanza soldi."));
}

// Routine 23: the operator's last token, which costs the coin wherever it is.
void get_token(Game& g) {
  if (g.carried(kToken)) {
    g.say(g.tr("Lo hai già."));
    return;
  }
  g.say(g.tr("Il centralinista ti porge il gettone con un sorriso triste: <E' l'ultimo>."));
  g.location(kCoin) = kNotInPlay;
  g.location(kToken) = kCarried;
}

// Routine 25: the gentleman of room 25 sells meal tickets, cash only. A ticket
// already paid for is the player's own: put down here, it is simply picked up.
void buy_meal_ticket(Game& g) {
  if (g.carried(kMealTicket)) {
    g.say(g.tr("Lo hai già."));
    return;
  }
  if (g.state.meal_ticket_bought() == 1) {
    g.dispatch(kTakeRoutine);
    return;
  }
  const int money = g.location(kMoney);
  if (money != kCarried && money != kGentlemansRoom) {
    g.say(
        g.tr("<Sono desolato, davvero desolatissimo, di doverLa informare>\n"
             "dice il distinto signore,\n"
             "<che un severissimo regolamento vieta di vendere i buoni pasto a credito>."));
    return;
  }
  g.location(kMoney) = kNotInPlay;
  g.location(kMealTicket) = kCarried;
  g.state.meal_ticket_bought() = 1;
}

// Routine 26: the cashier has no tokens.
void ask_cashier_for_token(Game& g) {
  g.say(
      g.tr("<Gettoni? Ah, non ne ho neanche uno, tesoro>\n"
           "dice la simpatica cassiera.\n"
           "<Prova al centralino: quelli ne hanno sempre un cassetto pieno>."));
}

// Routine 39: the bar's telephone, out of order.
void bar_telephone(Game& g) {
  if (!g.carried(kToken)) {
    g.say(g.tr("Serve un gettone."));
    return;
  }
  g.say(
      g.tr("Il telefono è guasto.\n"
           "Mi dispiace per te, parola di computer."));
}

// Routine 40: the booth's telephone; the call uses up the token and starts the
// count of Romolo's arrival at the gate.
void call_romolo(Game& g) {
  if (!g.carried(kToken)) {
    g.say(g.tr("Serve un gettone."));
    return;
  }
  g.location(kToken) = kNotInPlay;
  g.state.timer_2 = kRomoloDelay;
  g.say(
      g.tr("Telefoni a Romolo e lo scongiuri di precipitarsi qui immediatamente.\n"
           "<Fra venti minuti sono in viale Istria>, ti assicura lui.\n"
           "Poi, prudente, ci ripensa: <Facciamo mezz'ora, va', che è più sicuro>.\n"
           "<Ci vediamo davanti al cancello. E tieni pronta la penna!>."));
}

// Routine 41: the drinking fountain of room 11.
void drink_at_fountain(Game& g) {
  g.say(g.tr("Ti disseti, bevendo a lunghe sorsate."));
}

// Routine 42: a long drink at the bar.
void drink_at_bar(Game& g) {
  if (!money_at_hand(g)) {
    lack_of_money(g);
    return;
  }
  g.say(g.tr("Ti disseti, bevendo a lunghe sorsate un ottimo long drink."));
  g.location(kMoney) = kNotInPlay;
}

// Routine 43: an ice cream at the bar.
void buy_at_bar(Game& g) {
  if (!money_at_hand(g)) {
    lack_of_money(g);
    return;
  }
  g.location(kMoney) = kNotInPlay;
  g.say(
      g.tr("Compri un gelato al pistacchio, verde come un semaforo che dà via libera,\n"
           "e, per paura che si sciolga,\n"
           "te lo trangugi in un solo, eroico boccone."));
}

// Routine 67: the ornamental fountain of room 6.
void look_at_ornamental_fountain(Game& g) {
  g.say(g.tr("Sull'acqua stagnante galleggiano lattine vuote, e ci sono alghe dappertutto."));
}

// Routine 68.
void drink_at_ornamental_fountain(Game& g) {
  g.say(g.tr("Mi rifiuto di farlo!"));
  look_at_ornamental_fountain(g);
}

// Routine 84.
void nobody_has_token(Game& g) {
  g.say(g.tr("Non c'è nessuno, qui, che abbia un gettone."));
}

// Routine 86.
void nobody_has_meal_ticket(Game& g) {
  g.say(g.tr("Non c'è nessuno, qui, che abbia un buono pasto."));
}

// Routine 85: the card players of room 28 answer with verse.
void card_players_mock_token(Game& g) {
  nobody_has_token(g);
  g.say(
      g.tr("Uno dei perdigiorno improvvisa su due piedi un poemetto di ottantaquattro\n"
           "endecasillabi, con ottantaquattro rime oscene sulla parola <gettone>."));
}

// Routine 87.
void card_players_mock_meal_ticket(Game& g) {
  nobody_has_meal_ticket(g);
  g.say(
      g.tr("Uno dei perdigiorno improvvisa su due piedi un poemetto di novantasei\n"
           "endecasillabi, con novantasei rime oscene sulla parola <pasto>."));
}

// Routine 96: counting the money is looking at everything carried.
void count_money(Game& g) {
  g.say(g.tr("Fatti un po' i conti."));
  inventory(g);
}

}  // namespace

void bind_phone_and_bar(StoryBindings& b) {
  b.routines[23] = get_token;
  b.routines[25] = buy_meal_ticket;
  b.routines[26] = ask_cashier_for_token;
  b.routines[39] = bar_telephone;
  b.routines[40] = call_romolo;
  b.routines[41] = drink_at_fountain;
  b.routines[42] = drink_at_bar;
  b.routines[43] = buy_at_bar;
  b.routines[67] = look_at_ornamental_fountain;
  b.routines[68] = drink_at_ornamental_fountain;
  b.routines[84] = nobody_has_token;
  b.routines[85] = card_players_mock_token;
  b.routines[86] = nobody_has_meal_ticket;
  b.routines[87] = card_players_mock_meal_ticket;
  b.routines[96] = count_money;
}

}  // namespace cunicolaria
