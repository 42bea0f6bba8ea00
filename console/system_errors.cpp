/*
 * Maps errno values to translated phrases, the shared fallback for callers such as
 * write_failure_text, which first handle the causes whose wording depends on the operation.
 */
#include "console/system_errors.h"

#include <cerrno>

#include "data/messages.h"

namespace cunicolaria {

std::string system_error_text(int error, const std::string& name, Language language) {
  switch (error) {
    case EROFS:
      return std::string(tr(language, "il disco è di sola lettura"));
    case ENOSPC:
      return std::string(tr(language, "il disco è pieno"));
    case EDQUOT:
      return std::string(tr(language, "il tuo spazio sul disco è esaurito"));
    case EFBIG:
      return std::string(tr(language, "il file è troppo grande"));
    case ELOOP:
      // The one phrase here that puts `name` into the sentence, so a caller without a file name
      // must pass some noun for it, as write_failure_text does with "il file".
      return fill(tr(language, "%s rimanda a troppi collegamenti simbolici (forse in cerchio)"),
                  {name});
    case EMFILE:
    case ENFILE:
      return std::string(tr(language, "troppi file aperti"));
    case EIO:
      return std::string(tr(language, "errore di ingresso/uscita"));
    case EBADF:
      return std::string(tr(language, "descrittore di file non valido"));
    default:
      // Keeps the number, so a cause without a phrase can still be told apart.
      return fill(tr(language, "errore di sistema n. %s"), {std::to_string(error)});
  }
}

std::string write_protected_text(const std::string& name, Language language) {
  return fill(tr(language, "%s è protetto da scrittura"), {name});
}

std::string folder_denied_text(Language language) {
  return std::string(tr(language, "non ho il permesso di scrivere nella cartella"));
}

}  // namespace cunicolaria
