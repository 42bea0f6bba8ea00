/*
 * Turns errno values into Italian phrases without keeping any state; write_failure_text falls back
 * on system_error_text for the causes it does not word itself.
 */
#include "console/system_errors.h"

#include <cerrno>

namespace cunicolaria {

std::string system_error_text(int error, const std::string& name) {
  switch (error) {
    case EROFS:
      return "il disco è di sola lettura";
    case ENOSPC:
      return "il disco è pieno";
    case EDQUOT:
      return "il tuo spazio sul disco è esaurito";
    case EFBIG:
      return "il file è troppo grande";
    case ELOOP:
      // Only this case uses `name`; the other phrases are the same whatever the file.
      return name + " rimanda a troppi collegamenti simbolici (forse in cerchio)";
    case EMFILE:
    case ENFILE:
      return "troppi file aperti";
    case EIO:
      return "errore di ingresso/uscita";
    case EBADF:
      return "descrittore di file non valido";
    default:
      // The number is kept for unlisted causes: ENOENT, 2 on Linux, gives "errore di sistema n.
      // 2".
      return "errore di sistema n. " + std::to_string(error);
  }
}

std::string write_protected_text(const std::string& name) {
  return name + " è protetto da scrittura";
}

std::string folder_denied_text() {
  return "non ho il permesso di scrivere nella cartella";
}

}  // namespace cunicolaria
