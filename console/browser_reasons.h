// Why the browser could not load or keep a saved game, in the words that follow
// "Non posso riprendere la partita: " or "Non posso salvare la partita: " on the
// game's screen. Each is at most 45 characters, so the line keeps within 79 columns.
// In Italian: the storage translates them into the player's language.
#pragma once

#include <string_view>

#include "data/messages.h"

namespace cunicolaria::browser_reasons {

inline constexpr std::string_view kMissing = N_("non c'è nessun salvataggio in questo browser");
inline constexpr std::string_view kDamaged = N_("il salvataggio nel browser è danneggiato");
inline constexpr std::string_view kStorageFull = N_("la memoria del browser è piena");
inline constexpr std::string_view kStorageUnavailable =
    N_("la memoria del browser non è disponibile");

// Every reason, for the tests that hold them to the line's width.
inline constexpr std::string_view kAll[] = {kMissing, kDamaged, kStorageFull, kStorageUnavailable};

}  // namespace cunicolaria::browser_reasons
