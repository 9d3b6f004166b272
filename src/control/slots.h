// A numbered table of the chart: N slots read by int, in the chart's own numbering (slot 0
// unused where the numbering starts at 1), so that code reads chart.point_longitude[10] for the
// Moon. A slot read past the table stops the program in a checked build (the asan preset)
// instead of reading a neighbour.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace zenqaro {

template <typename T, int N>
struct Slots {
  static_assert(N > 0);
  std::array<T, N> values{};

  constexpr T& operator[](int k) {
    assert(k >= 0 && k < N && "slot outside the table");
    return values[static_cast<std::size_t>(k)];
  }
  constexpr const T& operator[](int k) const {
    assert(k >= 0 && k < N && "slot outside the table");
    return values[static_cast<std::size_t>(k)];
  }
  static constexpr int size() { return N; }
  constexpr void fill(const T& v) { values.fill(v); }
  constexpr auto begin() { return values.begin(); }
  constexpr auto end() { return values.end(); }
  constexpr auto begin() const { return values.begin(); }
  constexpr auto end() const { return values.end(); }
  friend constexpr bool operator==(const Slots&, const Slots&) = default;
};

}  // namespace zenqaro
