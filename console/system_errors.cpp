#include "console/system_errors.h"

#include <cerrno>

namespace cunicolaria {

std::string system_error_text(int error) {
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
      return "troppi collegamenti simbolici concatenati";
    case EMFILE:
    case ENFILE:
      return "troppi file aperti";
    case EIO:
      return "errore di ingresso/uscita";
    case EBADF:
      return "descrittore di file non valido";
    default:
      return "errore di sistema n. " + std::to_string(error);
  }
}

}  // namespace cunicolaria
