// The one in-memory file store of the tests, the fuzzers and the benchmark:
// files kept by name, what the game asked of them counted, and faults on request.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace cunicolaria {

class MemoryFiles : public FileStore {
 public:
  // What the store holds, by name.
  std::map<std::string, std::string, std::less<>> files;
  // When set, every load finds the file unreadable.
  bool unreadable = false;
  // When set, every load gives this: a file missing or unreadable, in a store's words.
  std::optional<Loaded> load_failure;
  // When not empty, every save fails with this reason and changes nothing.
  std::string save_failure;
  int loads = 0;
  int saves = 0;

  Loaded load(const std::string& name) override {
    ++loads;
    if (load_failure) return *load_failure;
    if (unreadable) return {LoadStatus::unreadable, "", "non ho il permesso di leggere " + name};
    const auto found = files.find(name);
    if (found == files.end()) return {LoadStatus::missing, "", "il file non esiste"};
    return {LoadStatus::ok, found->second, ""};
  }

  std::string save(const std::string& name, std::string_view bytes) override {
    ++saves;
    if (!save_failure.empty()) return save_failure;
    files.insert_or_assign(name, std::string(bytes));
    return {};
  }
};

}  // namespace cunicolaria
