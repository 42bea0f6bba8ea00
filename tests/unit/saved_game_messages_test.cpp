// Every line that SALVA and RIPRENDI can print keeps within 79 columns, so that no
// screen breaks a word of it: each refusal of a bad file, at its longest numbers,
// and each reason a file store can give, on disk or in the browser.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/browser_reasons.h"
#include "console/disk_files.h"
#include "console/utf8.h"
#include "engine/game.h"
#include "story/story.h"
#include "tests/unit/game_harness.h"

namespace cunicolaria {
namespace {

constexpr std::size_t kWidest = 79;

// What the stores say when a load or a save fails: every reason of the disk, and
// every reason of the browser.
std::vector<std::string> store_reasons() {
  std::vector<std::string> reasons = DiskFiles::every_reason(Game::save_file_name);
  for (const std::string_view reason : browser_reasons::kAll) reasons.emplace_back(reason);
  return reasons;
}

// What one routine prints, line by line, in a game just begun.
struct MessageGame : testing::GameHarness {
  std::vector<std::string> lines(int routine) {
    out.text.clear();
    game.dispatch(routine);
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = out.text.find('\n', start)) != std::string::npos;) {
      result.push_back(out.text.substr(start, end - start));
      start = end + 1;
    }
    EXPECT_EQ(start, out.text.size()) << "the last line is not ended";
    return result;
  }
};

// The lines are within the width, and read together they are the whole message.
void expect_message(const std::vector<std::string>& lines, const std::string& message) {
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(utf8::length(line), kWidest) << line;
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, message);
}

// The 59 numbers of a new game's first prompt, with one of them replaced.
std::string saved_file(std::size_t position = 0, const std::string& value = "") {
  std::vector<std::string> v(43, "0");
  v.insert(v.end(),
           {"11", "299", "0", "2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
  if (position > 0) v[position - 1] = value;
  std::string text;
  for (const std::string& number : v) text += number + "\r\n";
  return text;
}

TEST(SavedGameMessagesTest, EveryRefusalOfABadFileKeepsWithinTheWidth) {
  const std::string opening = "Non posso riprendere la partita: ";
  struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {"", "SITUAZ.SIT è vuoto"},
      {" \r\n", "SITUAZ.SIT non contiene nessun numero"},
      {saved_file(59, std::string(300, '9')), "il 59º numero è troppo lungo"},
      {saved_file(59, "-9999999999"), "il 59º numero ha troppe cifre"},
      {saved_file(43, "-999999999"), "l'oggetto 43 ha una posizione non valida (-999999999)"},
      {saved_file(44, "-999999999"), "la stanza -999999999 non esiste"},
  };
  for (const auto& c : cases) {
    MessageGame run;
    run.files.files["SITUAZ.SIT"] = c.file;
    expect_message(run.lines(6), opening + c.reason + ".");
  }
  // Every count a file can fall short with.
  const std::string whole = saved_file();
  std::size_t end = 0;
  for (int count = 1; count <= 58; ++count) {
    end = whole.find('\n', end) + 1;
    MessageGame run;
    run.files.files["SITUAZ.SIT"] = whole.substr(0, end);
    const std::string found = count == 1 ? "1 numero" : std::to_string(count) + " numeri";
    // One line, even at the longest count.
    EXPECT_EQ(run.lines(6), std::vector<std::string>{opening + "SITUAZ.SIT ha solo " + found +
                                                     ", ne servono 59."});
  }
}

// One wording rule for both checks: the browser's upload says "il file" where
// RIPRENDI says SITUAZ.SIT (the page names the uploaded file by its own name
// before the reason), and nothing else differs.
TEST(SavedGameMessagesTest, AnUploadIsRefusedInRiprendisWordsButNamedByThePage) {
  const std::string opening = "Non posso riprendere la partita: ";
  const std::string whole = saved_file();
  const std::string two_numbers = whole.substr(0, whole.find('\n', whole.find('\n') + 1) + 1);
  struct {
    std::string file;
    std::string upload;  // the upload's reason
  } cases[] = {
      {"", "il file è vuoto"},
      {" \r\n", "il file non contiene nessun numero"},
      {two_numbers, "il file ha solo 2 numeri, ne servono 59"},
      {saved_file(59, std::string(300, '9')), "il 59º numero è troppo lungo"},
      {saved_file(59, "9999999999"), "il 59º numero ha troppe cifre"},
      {saved_file(44, "0"), "la stanza 0 non esiste"},
      {whole, ""},
  };
  for (const auto& c : cases) {
    MessageGame run;
    const std::string upload = saved_game_problem(c.file, run.game.tables);
    EXPECT_EQ(upload, c.upload);
    EXPECT_EQ(upload.find("SITUAZ.SIT"), std::string::npos) << upload;
    if (upload.empty()) continue;
    std::string said = upload;
    if (said.rfind("il file", 0) == 0) said.replace(0, 7, "SITUAZ.SIT");
    run.files.files["SITUAZ.SIT"] = c.file;
    expect_message(run.lines(6), opening + said + ".");
  }
}

TEST(SavedGameMessagesTest, EveryReasonOfAFileStoreKeepsWithinTheWidth) {
  // A store's own reasons take one line each: beside the opening where they fit
  // there, else whole on the line below it.
  const auto one_line = [](const std::string& opening, const std::string& reason) {
    const std::string line = opening + " " + reason + ".";
    if (utf8::length(line) <= kWidest) return std::vector<std::string>{line};
    EXPECT_LE(utf8::length(reason + "."), kWidest) << reason;
    return std::vector<std::string>{opening, reason + "."};
  };
  for (const std::string& reason : store_reasons()) {
    for (const auto status : {FileStore::LoadStatus::missing, FileStore::LoadStatus::unreadable}) {
      MessageGame run;
      run.files.load_failure = FileStore::Loaded{status, "", reason};
      EXPECT_EQ(run.lines(6), one_line("Non posso riprendere la partita:", reason));
    }
    MessageGame run;
    run.files.save_failure = reason;
    EXPECT_EQ(run.lines(5), one_line("Non posso salvare la partita:", reason));
  }
  // A reason longer than a line is broken at its blanks, never inside a word.
  const std::string longest = "una ragione così lunga da non stare in una riga neanche da sola, " +
                              std::string("perché il gestore dei file ha molto da dire");
  MessageGame run;
  run.files.load_failure = FileStore::Loaded{FileStore::LoadStatus::unreadable, "", longest};
  expect_message(run.lines(6), "Non posso riprendere la partita: " + longest + ".");
}

}  // namespace
}  // namespace cunicolaria
