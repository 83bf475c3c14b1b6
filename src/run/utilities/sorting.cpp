// Heapsorts of integers, reals and word pairs.
#include "run/utilities/sorting.h"

#include <array>
#include <bit>

namespace hf::run {
namespace {

// The one heapsort behind every sort here. Items are numbered from 1; `at(i)`
// gives item i by reference and `less` compares two items by their keys.
// Every index stays within 1 to n whatever the comparison answers, so keys
// that do not order (a NaN) cannot lead outside the list.
template <class Item, class At, class Less>
void heapsort_items(std::size_t n, At at, Less less) {
  if (n < 2) return;
  std::size_t l = n / 2 + 1;
  std::size_t r = n;
  for (;;) {
    Item held;
    if (l > 1) {
      --l;
      held = at(l);
    } else {
      held = at(r);
      at(r) = at(1);
      --r;
      if (r == 1) {
        at(1) = held;
        return;
      }
    }
    std::size_t i = l;
    std::size_t j = 2 * l;
    while (j <= r) {
      if (j < r && less(at(j), at(j + 1))) ++j;
      if (!less(held, at(j))) break;
      at(i) = at(j);
      i = j;
      j = 2 * j;
    }
    at(i) = held;
  }
}

template <class T>
void heapsort_values(std::span<T> list) {
  heapsort_items<T>(
      list.size(), [&](std::size_t i) -> T& { return list[i - 1]; },
      [](T a, T b) { return a < b; });
}

using word_pair = std::array<int32_t, 2>;

// Pairs are sorted through a view of the words as pairs; the words are
// copied in and out so that no word is read through a type it is not.
template <class Less>
void heapsort_pairs(std::span<int32_t> words, Less less) {
  const std::size_t n = words.size() / 2;
  struct pair_ref {
    int32_t* w;
    operator word_pair() const { return {w[0], w[1]}; }
    pair_ref& operator=(const word_pair& p) {
      w[0] = p[0];
      w[1] = p[1];
      return *this;
    }
    pair_ref& operator=(const pair_ref& o) { return *this = static_cast<word_pair>(o); }
  };
  auto at = [&](std::size_t i) { return pair_ref{&words[2 * (i - 1)]}; };
  heapsort_items<word_pair>(n, at, [&](const word_pair& a, const word_pair& b) {
    return less(a[0], b[0]);
  });
}

}  // namespace

void heapsort_integers(std::span<int32_t> list) { heapsort_values(list); }

void heapsort_reals(std::span<float> list) { heapsort_values(list); }

void heapsort_real_words(std::span<int32_t> list) {
  heapsort_items<int32_t>(
      list.size(), [&](std::size_t i) -> int32_t& { return list[i - 1]; },
      [](int32_t a, int32_t b) { return std::bit_cast<float>(a) < std::bit_cast<float>(b); });
}

void sort_edge_pairs(std::span<int32_t> pairs) {
  heapsort_pairs(pairs, [](int32_t a, int32_t b) { return a < b; });
}

void sort_real_keyed_pairs(std::span<int32_t> pairs) {
  heapsort_pairs(pairs, [](int32_t a, int32_t b) {
    return std::bit_cast<float>(a) < std::bit_cast<float>(b);
  });
}

std::size_t sort_unique_integers(std::span<int32_t> list) {
  if (list.empty()) return 0;
  heapsort_integers(list);
  std::size_t kept = 1;
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i] != list[kept - 1]) list[kept++] = list[i];
  }
  return kept;
}

}  // namespace hf::run
