// The language packs, which the web edition is handed in place of the texts it is
// built without: the pack the build makes says exactly what the native program
// has built in, and a pack that is not whole is refused.
#include "data/language_pack.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/builtin_data.h"
#include "data/hint_data.h"
#include "engine/map_layout.h"

namespace cunicolaria {

// Declared outside the unnamed namespace below: inside it the name would get internal linkage and
// no longer refer to the program's own table.
extern const LanguageEntry kLanguageTable[];

namespace {

// Binary mode keeps line ends untranslated, since the sections of a pack are measured in bytes. A
// file that cannot be opened gives an empty string, not an error.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The length counts the body alone, not the newline that closes the section: a world of "W\n"
// becomes "world 2\nW\n\n".
std::string section(std::string_view name, std::string_view text) {
  return std::string(name) + ' ' + std::to_string(text.size()) + '\n' + std::string(text) + '\n';
}

TEST(LanguagePackTest, TheEnglishPackSaysWhatTheProgramHasBuiltIn) {
  const Language english = *Language::named("en");
  const auto pack = read_language_pack(read_file(CUNICOLARIA_GENERATED_DIR "/lingua-en.dat"), "en");
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->world, builtin_data(english));
  EXPECT_EQ(pack->hints, hint_data(english));

  const LanguageEntry& built_in = kLanguageTable[english.index()];
  // Fatal on a mismatch, because the loop indexes both tables by the built-in count.
  ASSERT_EQ(pack->messages.size(), built_in.count);
  for (std::size_t i = 0; i < built_in.count; ++i) {
    EXPECT_EQ(pack->messages[i].key, built_in.messages[i].key);
    EXPECT_EQ(pack->messages[i].text, built_in.messages[i].text);
  }

  const MapLayout& from_pack = packed_layout(english, *pack);
  const MapLayout& layout = map_layout(english);
  ASSERT_EQ(from_pack.floor_count, layout.floor_count);
  for (int f = 0; f < layout.floor_count; ++f) {
    EXPECT_EQ(from_pack.floors[f].name, layout.floors[f].name);
  }
  // Runs from slot 0 to kMaxRooms inclusive, so the entries that hold no room must agree too.
  for (int room = 0; room <= kMaxRooms; ++room) {
    EXPECT_EQ(from_pack.places[room].name, layout.places[room].name) << "room " << room;
  }
  EXPECT_EQ(&packed_layout(english, *pack), &from_pack);  // made once
}

TEST(LanguagePackTest, TheCatalogueEscapesAreRead) {
  // In the raw strings the backslashes reach the reader as written; only the two plain "\n" are
  // real line ends, making one key line and one text line.
  const std::string escaped = R"(a\nb\"c\\d)"
                              "\n"
                              R"(\x41\101\004\t?)"
                              "\n";
  const auto pack = read_language_pack(
      "cunicolaria-lingua 1 en\n" + section("world", "W") + section("messages", escaped), "en");
  ASSERT_NE(pack, nullptr);
  ASSERT_EQ(pack->messages.size(), 1u);
  EXPECT_EQ(pack->messages[0].key, "a\nb\"c\\d");
  // Hexadecimal 41 is 4*16+1 and octal 101 is 64+1, both 65, the letter A.
  EXPECT_EQ(pack->messages[0].text, "AA\x04\t?");
}

TEST(LanguagePackTest, APackThatIsNotWholeIsRefused) {
  const std::string good = "cunicolaria-lingua 1 en\n" + section("world", "W\n") +
                           section("messages", "key\ntext\n") + section("page", "{}");
  // The whole pack has to be accepted first, or the refusals below would prove nothing.
  ASSERT_NE(read_language_pack(good, "en"), nullptr);
  // Each case spoils one thing. The one cut short loses the last three bytes, "{}\n", so its page
  // section still announces two bytes and has none.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"another language", good},
      {"no heading", "world 1\nW\n"},
      {"another heading", "cunicolaria-lingua 2 en\n" + section("world", "W")},
      {"cut short", good.substr(0, good.size() - 3)},
      {"a length past the end", "cunicolaria-lingua 1 en\nworld 99\nW\n"},
      {"a length not a number", "cunicolaria-lingua 1 en\nworld x1\nW\n"},
      {"a negative length", "cunicolaria-lingua 1 en\nworld -1\nW\n"},
      {"a section not ended", "cunicolaria-lingua 1 en\nworld 1\nWX"},
      {"no world", "cunicolaria-lingua 1 en\n" + section("hints", "H")},
      {"a key without its text",
       "cunicolaria-lingua 1 en\n" + section("world", "W") + section("messages", "key\n")},
      {"an escape that is none",
       "cunicolaria-lingua 1 en\n" + section("world", "W") + section("messages", "k\\q\ntext\n")},
      {"an escape cut short",
       "cunicolaria-lingua 1 en\n" + section("world", "W") + section("messages", "k\\\ntext\n")},
  };
  for (const auto& c : cases) {
    // The first case holds the good bytes unchanged, so only the code asked for can cause its
    // refusal. The string_view makes this compare text, not pointers.
    const std::string_view code = std::string_view(c.what) == "another language" ? "fr" : "en";
    EXPECT_EQ(read_language_pack(c.bytes, code), nullptr) << c.what;
  }
}

TEST(LanguagePackTest, ALanguageBuiltInIsAlwaysThereAndAsksForNoPack) {
  for (std::size_t i = 0; i < Language::count(); ++i) {
    EXPECT_TRUE(Language::at(i).available());
    // Null here means that no pack is in use, not that reading one failed.
    EXPECT_EQ(language_pack(Language::at(i)), nullptr);
  }
}

}  // namespace
}  // namespace cunicolaria
