/*
 * Copies what the player types into a log on its way from the wrapped console to the game, and
 * puts the errno of a failed open or write into words. The three reads share one path: ask inner_,
 * pass any result to record, return it unchanged. LogFile::open makes the file behind such a log.
 */
#include "console/session_log.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "console/system_errors.h"

namespace cunicolaria {

std::string write_failure_text(int error, const std::string& name, Language language) {
  switch (error) {
    case ENOENT:
      return std::string(tr(language, "la cartella non esiste"));
    case EACCES:
    case EPERM: {
      if (name.empty()) return std::string(tr(language, "non ho il permesso di scrivere"));
      struct stat info {};
      // The same error covers a protected file and a folder that takes no new file: if the name
      // can be looked up, the file is blamed, otherwise the folder.
      return ::stat(name.c_str(), &info) == 0 ? write_protected_text(name, language)
                                              : folder_denied_text(language);
    }
    case EISDIR:
      return std::string(tr(language, "è una cartella"));
    case ENAMETOOLONG:
      return std::string(tr(language, "il nome è troppo lungo"));
    default:
      return system_error_text(error, name.empty() ? std::string(tr(language, "il file")) : name,
                               language);
  }
}

std::unique_ptr<LogFile> LogFile::open(const std::string& path, std::string& reason,
                                       Language language) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    reason = write_failure_text(errno, path, language);
    return nullptr;
  }
  return std::unique_ptr<LogFile>(new LogFile(file));
}

std::optional<std::string> SessionLog::read_line(std::size_t max_chars) {
  auto line = inner_.read_line(max_chars);
  // An empty line is still logged, as "\n"; only the end of input leaves no trace.
  if (line) record(*line + "\n");
  return line;
}

std::optional<std::string> SessionLog::read_answer(std::size_t max_chars) {
  auto line = inner_.read_answer(max_chars);
  if (line) record(*line + "\n");
  return line;
}

std::optional<std::string> SessionLog::read_key() {
  auto key = inner_.read_key();
  if (key) record(*key);
  return key;
}

void SessionLog::record(std::string_view bytes) {
  if (failed_) return;
  // The first failure sets failed_ for good, so nothing is logged after a gap.
  if (!log_.write(bytes) || !log_.flush()) failed_ = true;
}

}  // namespace cunicolaria
