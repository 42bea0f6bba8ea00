// Reads the built-in data text item by item: quoted texts and bare numbers,
// separated by commas and line ends in any arrangement.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cunicolaria {

class DataReader {
 public:
  explicit DataReader(std::string_view data) : data_(data) {}

  // The next item as a text, a view into the data; empty optional at the end.
  std::optional<std::string_view> next_item();
  // The numeric value of an item: an optional sign, then at most nine digits.
  static std::optional<long> to_number(std::string_view item);

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

}  // namespace cunicolaria
