// A language the program is built without, whose texts it is handed when it first
// needs them: the web edition keeps every language but Italian in a file of the
// site of its own (a language pack), so that a first visit in Italian fetches
// only what the Italian game needs. builtin_data(), hint_data(), map_layout() and
// tr() read a language's pack as they read the built-in tables; natively every
// language is built in and no pack is ever asked for.
//
// A pack, made at build time by data/language_pack.cmake, is text: a first line
// "cunicolaria-lingua 1 <code>", then sections, each "<name> <length>\n", that many
// bytes and "\n". The program reads "world", "hints", "map" (lines "floor <level>
// <name>" and "room <number> <name>") and "messages" (a catalogue's key and text,
// one line each, written with C's escapes as the catalogue writes them); any other
// section (the page's own texts) is the page's.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/messages.h"

namespace cunicolaria {

struct LanguagePack {
  std::string bytes;  // the whole file, which the sections are views of
  std::string_view world;
  std::string_view hints;
  std::string_view map;
  std::string texts;  // the messages' keys and texts, their escapes read
  std::vector<Message> messages;
};

// The pack `bytes` for `code`; null when it is none, or another language's.
std::unique_ptr<const LanguagePack> read_language_pack(std::string bytes, std::string_view code);

// Where the packs come from: the pack of a language code, "" when it cannot be
// had now (the page has not fetched it). Set once by the program that keeps
// languages apart.
using LanguagePackSource = std::string (*)(std::string_view code);
void set_language_pack_source(LanguagePackSource source);

// The pack of `language` when the program was built without it and its source
// hands over a good one (asked again at the next call until it does); null for a
// built-in language.
const LanguagePack* language_pack(Language language);

}  // namespace cunicolaria
