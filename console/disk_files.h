// Files in the current folder, saved whole through a temporary file and a rename.
#pragma once

#include "console/console.h"

namespace cunicolaria {

class DiskFiles : public FileStore {
 public:
  // Reads at most this much of a file; nothing the game keeps is anywhere near it.
  static constexpr std::size_t kMaxRead = 1 << 20;

  Loaded load(const std::string& name) override;
  std::string save(const std::string& name, std::string_view bytes) override;
};

}  // namespace cunicolaria
