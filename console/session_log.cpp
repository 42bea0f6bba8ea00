#include "console/session_log.h"

#include <cerrno>
#include <cstring>

namespace cunicolaria {

std::unique_ptr<LogFile> LogFile::open(const std::string& path, std::string& reason) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    reason = std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<LogFile>(new LogFile(file));
}

bool LogFile::write(std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size();
}

bool LogFile::flush() {
  return std::fflush(file_.get()) == 0;
}

std::optional<std::string> SessionLog::read_line(std::size_t max_chars) {
  auto line = inner_.read_line(max_chars);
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
  if (!log_.write(bytes) || !log_.flush()) failed_ = true;
}

}  // namespace cunicolaria
