// The five built-in tables and the game state record.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace cunicolaria {

// Fixed capacities; entries are numbered from 1 and slot 0 is never used.
constexpr int kMaxWords = 180;
constexpr int kMaxRooms = 50;
constexpr int kMaxActions = 175;
constexpr int kMaxObjects = 50;

// Object locations: 0 carried, r lying in room r, -r fixed in room r.
constexpr int kCarried = 0;
constexpr int kNotInPlay = -99;

// Vocabulary codes the engine itself knows.
constexpr int kFillerWord = 7;
// A word that says the command's noun comes next, the word before it naming only
// whom the command is for: the English FOR, in ASK THE POLICEMAN FOR A SIGNATURE.
constexpr int kNounFollows = 98;
// Words that English needs to read differently from the code they stand for. No
// Italian word has these codes; each rule below works only where such a word is.
// GO, WALK: followed by a direction word, the command is that direction
// (GO NORTH is N); otherwise the going word, VAI.
constexpr int kGoesTo = 88;
// CALL: the calling verb, TELEFONA; a noun that nothing answers to after it is
// dropped, so CALL ROMOLO in the phone box makes the call.
constexpr int kCalls = 89;
// PHONE: the calling verb as the first word (PHONE ROMOLO), the telephone after it.
constexpr int kPhone = 90;
// TO: a filler word, except after the noun of ASK, where the noun comes next as
// after FOR: ASK NINA TO SIGN THE PETITION is ASK FOR SIGNATURE.
constexpr int kAsksTo = 91;
// The codes these words stand for.
constexpr int kGoWord = 97;
constexpr int kCallWord = 24;
constexpr int kTelephoneWord = 68;
constexpr int kAskWord = 23;
// The code a word stands for where none of the rules above applies.
constexpr int plain_code(int code) {
  switch (code) {
    case kGoesTo:
      return kGoWord;
    case kCalls:
      return kCallWord;
    case kPhone:
      return kTelephoneWord;
    case kAsksTo:
      return kFillerWord;
    default:
      return code;
  }
}
constexpr int kAnyNoun = 99;

struct Word {
  std::string text;
  int code = 0;
};

struct Room {
  std::string description;
  std::string exits;  // six two-digit fields: N, S, E, W, up, down
};

struct ActionEntry {
  long key = 0;
  int code = 0;
};

struct ObjectEntry {
  std::string description;
  int noun = 0;
  int initial_location = 0;
};

// Fixed-capacity tables, as the game has always had them: an entry past the
// count but within the capacity reads as empty, and nothing reaches past it.
struct Tables {
  std::vector<std::string> titles;
  std::array<Word, kMaxWords + 1> words{};
  std::array<Room, kMaxRooms + 1> rooms{};
  std::array<ActionEntry, kMaxActions + 1> actions{};
  std::array<ObjectEntry, kMaxObjects + 1> objects{};
  int word_count = 0;
  int room_count = 0;
  int action_count = 0;
  int object_count = 0;

  const Room& room(int r) const { return rooms.at(in_range(r, kMaxRooms)); }
  const ObjectEntry& object(int k) const { return objects.at(in_range(k, kMaxObjects)); }

 private:
  static std::size_t in_range(int n, int capacity) {
    return n >= 1 && n <= capacity ? static_cast<std::size_t>(n) : 0;
  }
};

// Everything that changes during play. The first sixteen scalars, in this order,
// follow the object locations in the saved game.
struct State {
  std::array<int, kMaxObjects + 1> location{};  // index 0 unused

  int room = 0;
  int timer_1 = 0;
  int timer_2 = 0;
  int timer_3 = 0;
  int timer_4 = 0;
  int timer_5 = 0;
  int signatures = 0;
  int players_signed = 0;
  int self_signed = 0;
  // The game's tables name it a spare value; it now marks the meal ticket bought
  // from the gentleman: 1 once it is paid for, 0 before (and in every game saved
  // before it was kept). Read and set it as meal_ticket_bought().
  int spare_1 = 0;
  int nina_signed = 0;
  int spare_2 = 0;
  int article = 0;
  int spare_3 = 0;
  int spare_4 = 0;
  int spare_5 = 0;

  // Outside the saved game.
  int shown_room = 0;
  int outdoors = 0;
  int card_shown = 0;
  int smile_toggle = 0;
  int directions_only = 0;
  int score = 0;

  int& meal_ticket_bought() { return spare_1; }
  int meal_ticket_bought() const { return spare_1; }

  bool operator==(const State&) const = default;
};

// The far ends of every saved value: a saved game holds at most nine digits.
constexpr int kLargestSavedValue = 999'999'999;

// Adds `by` to a saved value, held at the far ends, so that no count however long
// it runs can overflow or make SALVA write a file that RIPRENDI refuses.
constexpr void add_bounded(int& value, int by) {
  const long long sum = static_cast<long long>(value) + by;
  value = sum > kLargestSavedValue    ? kLargestSavedValue
          : sum < -kLargestSavedValue ? -kLargestSavedValue
                                      : static_cast<int>(sum);
}

// The sixteen saved scalars, in file order; `S` is State, or const State to read them.
constexpr int kSavedScalars = 16;
template <typename S>
auto saved_scalars(S& s) -> std::array<decltype(&s.room), kSavedScalars> {
  return {&s.room,       &s.timer_1,        &s.timer_2,     &s.timer_3, &s.timer_4,     &s.timer_5,
          &s.signatures, &s.players_signed, &s.self_signed, &s.spare_1, &s.nina_signed, &s.spare_2,
          &s.article,    &s.spare_3,        &s.spare_4,     &s.spare_5};
}

}  // namespace cunicolaria
