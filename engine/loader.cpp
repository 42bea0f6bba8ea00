// Loading the built-in tables and checking the order of the two searched ones.
#include "engine/loader.h"

#include <optional>
#include <string>

#include "console/screen.h"
#include "engine/data_reader.h"
#include "engine/game.h"
#include "engine/state_formats.h"

namespace cunicolaria {

namespace {

// A refused data text, with its one-line message as the items it is printed in.
// An error of one item is an Italian pattern and its values, for the player's
// language to fill in.
struct LoadError {
  // Fills each "%s" in turn: the search goes on after the value just put in, so a "%s" inside a
  // value is not filled. The pattern needs a "%s" for every value, or replace() throws
  // std::out_of_range.
  LoadError(std::string_view italian, std::vector<std::string> values_in)
      : pattern(italian), values(std::move(values_in)) {
    std::string line(pattern);
    std::size_t at = 0;
    for (const std::string& value : values) {
      at = line.find("%s", at);
      line.replace(at, 2, value);
      at += value.size();
    }
    items = {line};
  }
  // The pattern stays empty here, and by that error_in() tells this form from the other.
  explicit LoadError(std::vector<std::string> parts) : items(std::move(parts)) {}
  std::vector<std::string> items;
  std::string pattern;
  std::vector<std::string> values;
};

// Reads the data as records of one or more items. The end marker is looked for only where a record
// starts, so a later field that equals it is taken as data. In text() and number() the marker
// serves the error message alone.
class SectionReader {
 public:
  explicit SectionReader(DataReader& reader) : reader_(reader) {}

  // The first item of a record, or nothing at the section's end marker.
  std::optional<std::string_view> record_start(std::string_view marker) {
    auto item = reader_.next_item();
    if (!item)
      throw LoadError{N_("Errore: i dati finiscono prima di \"%s\"."), {std::string(marker)}};
    if (*item == marker) return std::nullopt;
    return item;
  }

  std::string_view text(std::string_view marker) {
    auto item = reader_.next_item();
    if (!item)
      throw LoadError{N_("Errore: i dati finiscono prima di \"%s\"."), {std::string(marker)}};
    return *item;
  }

  long number(std::string_view marker) { return as_number(text(marker)); }

  static long as_number(std::string_view item) {
    auto value = DataReader::to_number(item);
    if (!value) {
      throw LoadError{N_("Errore: numero non valido nei dati: '%s'."), {std::string(item)}};
    }
    return *value;
  }

 private:
  DataReader& reader_;
};

// Called before a record is stored as entry count + 1.
// `message`: the error, with "%s" for the capacity.
void check_capacity(int count, int capacity, std::string_view message) {
  // The count is the one before the new record: with a capacity of 100 the hundredth record
  // arrives with 99 and passes, the next arrives with 100 and is refused.
  if (count >= capacity) throw LoadError{message, {std::to_string(capacity)}};
}

// An exits text is six two-digit room numbers, each 0 or a room of the table.
bool valid_exits(const std::string& exits, int room_count) {
  // The length comes first, so that every pair read below is inside the text. With 40 rooms
  // "050000120041" is refused for its last pair, 41.
  if (exits.size() != 12) return false;
  for (std::size_t i = 0; i < 12; i += 2) {
    if (exits[i] < '0' || exits[i] > '9' || exits[i + 1] < '0' || exits[i + 1] > '9') return false;
    if ((exits[i] - '0') * 10 + (exits[i + 1] - '0') > room_count) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> read_titles(std::string_view data) {
  std::vector<std::string> titles;
  DataReader reader(data);
  while (auto item = reader.next_item()) {
    // The marker is not required here: data that ends without it gives the titles read so far, and
    // no error.
    if (*item == "FineTitoli") break;
    titles.emplace_back(*item);
  }
  return titles;
}

LoadedTables load_tables(std::string_view data) {
  LoadedTables loaded;
  Tables& t = loaded.tables;
  try {
    DataReader reader(data);
    // The tables start just after the titles' end marker.
    for (auto item = reader.next_item(); item && *item != "FineTitoli"; item = reader.next_item()) {
    }
    // Without the titles' marker the loop above has used up the data, and the first record_start()
    // below refuses it as ending before "FD".
    SectionReader section(reader);

    while (auto word = section.record_start("FD")) {
      check_capacity(t.word_count, kMaxWords,
                     N_("Errore: troppi elementi nella tabella delle parole (al massimo %s)."));
      // Counted before it is stored, so the entries are 1 to word_count and index 0 is skipped;
      // the other three tables do the same.
      ++t.word_count;
      t.words[t.word_count] = {std::string(*word), static_cast<int>(section.number("FD"))};
    }
    while (auto description = section.record_start("FM")) {
      check_capacity(t.room_count, kMaxRooms,
                     N_("Errore: troppi elementi nella tabella delle stanze (al massimo %s)."));
      ++t.room_count;
      // The braces evaluate from left to right, so the description is copied before text() reads
      // the item after it.
      t.rooms[t.room_count] = {std::string(*description), std::string(section.text("FM"))};
    }
    while (auto key = section.record_start("FA")) {
      check_capacity(t.action_count, kMaxActions,
                     N_("Errore: troppi elementi nella tabella delle azioni (al massimo %s)."));
      ++t.action_count;
      // The key is turned into a number only now, because as an item of text it first had to be
      // compared with the marker.
      const long value = SectionReader::as_number(*key);
      t.actions[t.action_count] = {value, static_cast<int>(section.number("FA"))};
    }
    while (auto description = section.record_start("FO")) {
      check_capacity(t.object_count, kMaxObjects,
                     N_("Errore: troppi elementi nella tabella degli oggetti (al massimo %s)."));
      ++t.object_count;
      // Two statements fix the order of the reads: the noun comes before the location in the data.
      const auto noun = static_cast<int>(section.number("FO"));
      const auto where = static_cast<int>(section.number("FO"));
      t.objects[t.object_count] = {std::string(*description), noun, where};
    }

    // Each word must be greater than the one before it, so a repeated word is refused as well as
    // one out of order. Starting at 2 leaves tables of no entry or one entry alone.
    for (int i = 2; i <= t.word_count; ++i) {
      if (!(t.words[i].text > t.words[i - 1].text)) {
        // Four separate items instead of a pattern: error_in() relies on the words standing at the
        // odd indexes, 1 and 3.
        throw LoadError{{N_("Errore: "), t.words[i].text, " <= ", t.words[i - 1].text}};
      }
    }
    for (int i = 2; i <= t.action_count; ++i) {
      if (!(t.actions[i].key > t.actions[i - 1].key)) {
        throw LoadError{{N_("Errore: "), Screen::number_text(t.actions[i].key),
                         " <= ", Screen::number_text(t.actions[i - 1].key)}};
      }
    }
    // Numbers that later lead into a table are checked once, here: the data's own
    // locations name its own rooms.
    for (int r = 1; r <= t.room_count; ++r) {
      // This waits until the whole table is read, since an exit may lead to a room that comes
      // later in the data and room_count must be final.
      if (!valid_exits(t.rooms[r].exits, t.room_count)) {
        throw LoadError{N_("Errore: uscite non valide per la stanza %s: '%s'."),
                        {std::to_string(r), t.rooms[r].exits}};
      }
    }
    for (int k = 1; k <= t.object_count; ++k) {
      if (!valid_location(t.objects[k].initial_location, t.room_count)) {
        throw LoadError{N_("Errore: l'oggetto %s ha una posizione non valida (%s)."),
                        {std::to_string(k), std::to_string(t.objects[k].initial_location)}};
      }
    }
  } catch (LoadError& error) {
    // Both constructors of LoadError leave at least one item, so a non-empty `error` is the sign
    // of a refusal. The tables then hold whatever was read before it.
    loaded.error = std::move(error.items);
    loaded.error_pattern = std::move(error.pattern);
    loaded.error_values = std::move(error.values);
  }
  return loaded;
}

// Data that was taken has neither pattern nor items, so the result is empty too.
std::vector<std::string> LoadedTables::error_in(Language language) const {
  if (error_pattern.empty()) {
    // "Errore: ", a word, " <= ", another word: the fixed items translated.
    std::vector<std::string> items;
    for (std::size_t i = 0; i < error.size(); ++i) {
      items.emplace_back(i % 2 == 0 ? tr(language, error[i]) : std::string_view(error[i]));
    }
    return items;
  }
  std::string line(tr(language, error_pattern));
  std::size_t at = 0;
  for (const std::string& value : error_values) {
    at = line.find("%s", at);
    // A translation with fewer "%s" than values drops the values left over. Values are put in by
    // position, so a translation has to name them in the Italian order.
    if (at == std::string::npos) break;
    line.replace(at, 2, value);
    at += value.size();
  }
  return {line};
}

std::vector<std::string> Game::read_titles() const {
  // The namespace is needed: the bare name would find this member function, which takes no
  // argument.
  return cunicolaria::read_titles(data);
}

// Shows the waiting line, loads the tables and puts every object in its first place. On a refusal
// it prints the error in the console's language and throws GameEnd before `tables` or the object
// locations are touched.
void Game::load_tables() {
  screen.clear();
  screen.end_line();
  screen.print(tr("Un attimo di pazienza..."));
  LoadedTables loaded = cunicolaria::load_tables(data);
  if (!loaded.error.empty()) {
    screen.end_open_line();
    for (const std::string& item : loaded.error_in(screen.console().language())) screen.print(item);
    screen.end_line();
    throw GameEnd{GameEnd::Kind::failed};
  }
  // Moved in before the loop, which reads the objects from the game's own tables.
  tables = std::move(loaded.tables);
  for (int k = 1; k <= tables.object_count; ++k)
    state.location[k] = tables.objects[k].initial_location;
  screen.end_line();
  screen.end_line();
}

}  // namespace cunicolaria
