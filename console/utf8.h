// Small UTF-8 helpers shared by the screen rules and the back-ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cunicolaria::utf8 {

// Length in bytes of the sequence that starts with `lead`, 1 for a stray byte.
std::size_t sequence_length(unsigned char lead);

// Decodes the character at `pos`, advancing `pos`; invalid bytes give U+FFFD one at a time.
char32_t decode(std::string_view text, std::size_t& pos);
void append(std::string& out, char32_t c);

// Number of characters (not bytes) in valid or repaired UTF-8.
std::size_t length(std::string_view text);

// Repairs invalid sequences (each bad byte becomes U+FFFD).
std::string repaired(std::string_view text);

// The first `max_chars` characters of valid UTF-8.
std::string truncated(std::string_view text, std::size_t max_chars);

// What may be shown on a screen: invalid bytes and control characters become U+FFFD,
// so that nothing typed can move the cursor or reprogram a terminal.
std::string displayable(std::string_view text);

// The game's upper-casing: a-z, and of the accented letters only ä ö ü é ñ å ç.
char32_t to_upper(char32_t c);
std::string to_upper(std::string_view text);

// `text` broken between words into lines of at most `width` characters; a word
// longer than that stands on a line of its own.
std::vector<std::string> wrapped(std::string_view text, std::size_t width);

}  // namespace cunicolaria::utf8
