// The money has no amount: it is at hand (carried or at the player's feet) or it
// is not, and the first purchase spends all of it. The token costs the coin,
// wherever the coin is.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "story/world_numbers.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

using testing::GameHarness;

constexpr const char* kDrink = "Ti disseti, bevendo a lunghe sorsate un ottimo long drink.\n";
constexpr const char* kNoMoney = "Non hai abbastanza soldi.\n";
constexpr const char* kNoCredit =
    "<Sono desolato, davvero desolatissimo, di doverLa informare>\n"
    "dice il distinto signore,\n"
    "<che un severissimo regolamento vieta di vendere i buoni pasto a credito>.\n";

struct PurchaseCase {
  std::string what;
  int room;
  std::vector<std::pair<int, int>> moved;  // object, location before the command
  std::string line;
  std::string reply_start;                 // the reply's first lines
  std::vector<std::pair<int, int>> after;  // object, location after the command
};

TEST(PlacesMoneyTest, EachPurchaseNeedsTheMoneyAtHandAndSpendsAllOfIt) {
  const std::vector<PurchaseCase> cases = {
      {"drink, money carried", 27, {}, "BEVI", kDrink, {{kMoney, kNotInPlay}}},
      {"ice cream, money at the feet",
       27,
       {{kMoney, 27}},
       "COMPRA",
       "Compri un gelato al pistacchio",
       {{kMoney, kNotInPlay}}},
      {"ice cream, money left next door", 27, {{kMoney, 26}}, "COMPRA", kNoMoney, {{kMoney, 26}}},
      {"drink, money spent", 27, {{kMoney, kNotInPlay}}, "BEVI QUALCOSA", kNoMoney, {}},
      {"drink after the meal ticket",
       27,
       {{kMoney, kNotInPlay}, {kMealTicket, 0}},
       "BEVI",
       kNoMoney,
       {{kMealTicket, 0}}},
      {"meal ticket, money carried",
       25,
       {},
       "COMPRA BUONO",
       "",
       {{kMoney, kNotInPlay}, {kMealTicket, 0}}},
      {"meal ticket, money at the feet",
       25,
       {{kMoney, 25}},
       "PRENDI BUONO",
       "",
       {{kMoney, kNotInPlay}, {kMealTicket, 0}}},
      {"meal ticket, money elsewhere",
       25,
       {{kMoney, 24}},
       "CHIEDI BUONO",
       kNoCredit,
       {{kMoney, 24}, {kMealTicket, 25}}},
      // A game saved before tickets were marked as paid for holds no mark: such a
      // ticket, put down here, meets the refusal as it always did.
      {"meal ticket bought in a game saved without the mark",
       25,
       {{kMoney, kNotInPlay}, {kMealTicket, 25}},
       "PRENDI BUONO",
       kNoCredit,
       {{kMealTicket, 25}}},
      {"meal ticket already carried",
       25,
       {{kMealTicket, 0}},
       "COMPRA BUONO",
       "Lo hai già.\n",
       {{kMoney, 0}}},
      {"token, coin left in another room",
       4,
       {{kCoin, 11}},
       "CHIEDI GETTONE",
       "Il centralinista ti porge il gettone",
       {{kCoin, kNotInPlay}, {kToken, 0}, {kMoney, 0}}},
      {"token bought where it was dropped",
       9,
       {{kToken, 9}, {kCoin, kNotInPlay}},
       "COMPRA GETTONE",
       "Il centralinista ti porge il gettone",
       {{kToken, 0}}},
      {"token already carried", 4, {{kToken, 0}}, "PRENDI GETTONE", "Lo hai già.\n", {{kCoin, 0}}},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.what + ": " + c.line + " in room " + std::to_string(c.room));
    GameHarness h;
    h.game.state.room = c.room;
    for (auto [object, where] : c.moved) h.game.location(object) = where;
    const std::string reply = h.type(c.line).reply;
    if (c.reply_start.empty()) {
      EXPECT_EQ(reply, "");  // the meal ticket changes hands in silence
    } else {
      EXPECT_EQ(reply.rfind(c.reply_start, 0), 0u) << reply;
    }
    for (auto [object, where] : c.after) EXPECT_EQ(h.game.location(object), where) << object;
  }
}

}  // namespace
}  // namespace cunicolaria
