// Files kept in memory, for the fuzzers and the tests, with faults on request:
// a store that refuses every save, or a disk that holds only so many bytes.
#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "console/console.h"

namespace cunicolaria {

class MemoryFiles : public FileStore {
 public:
  // What the store holds, by name.
  std::map<std::string, std::string, std::less<>> files;
  // When not empty, every load fails as unreadable with this reason.
  std::string refuse_loads;
  // When not empty, every save fails with this reason and changes nothing.
  std::string refuse_saves;
  // The free space of the disk: a save of a larger file fails and changes nothing,
  // as a save through a temporary file and a rename does on a full disk.
  std::size_t capacity = std::numeric_limits<std::size_t>::max();
  int load_count = 0;
  int save_count = 0;

  Loaded load(const std::string& name) override {
    ++load_count;
    Loaded result;
    if (!refuse_loads.empty()) {
      result.status = LoadStatus::unreadable;
      result.reason = refuse_loads;
      return result;
    }
    const auto found = files.find(name);
    if (found == files.end()) {
      result.status = LoadStatus::missing;
      result.reason = "il file non esiste";
      return result;
    }
    result.status = LoadStatus::ok;
    result.bytes = found->second;
    return result;
  }

  std::string save(const std::string& name, std::string_view bytes) override {
    ++save_count;
    if (!refuse_saves.empty()) return refuse_saves;
    if (bytes.size() > capacity) return "il disco è pieno";
    files[name] = std::string(bytes);
    return {};
  }
};

}  // namespace cunicolaria
