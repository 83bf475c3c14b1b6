// The NASTRAN card reader and its card record store on a generated deck of
// n GRID and n CHEXA cards (each CHEXA with one continuation, either right
// after it or all of them at the end of the deck): the whole read into the
// store, the read-back of every card, and the floor, a plain loop converting
// the same fields of the deck held in memory.
//   args: n, layout (0 continuations adjacent, 1 all at the end)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "io/nastran/card_reader.h"
#include "io/nastran/card_record_store.h"
#include "run/units/unit_files.h"

namespace {

using hf::io::card_line;
using hf::io::card_read_result;
using hf::io::card_record_store;

// The deck as text; a file of it is written for the reader.
std::string make_deck(int n, bool continuations_at_end) {
  std::string deck = "SOL 101\nCEND\nBEGIN BULK\n";
  deck.reserve(static_cast<std::size_t>(n) * 3 * 60);
  char line[160];
  for (int i = 1; i <= n; ++i) {
    std::snprintf(line, sizeof line, "GRID    %-8d%-8d%-8.4f%-8.3f%-8.2f\n", i, 0, 0.0001 * (i % 97),
                  -0.5 * (i % 13), 10.0 + 0.01 * (i % 1000));
    deck += line;
  }
  auto node = [n](int i, int k) { return (i * 7 + k * 131) % n + 1; };
  auto continuation = [&](int i) {
    std::snprintf(line, sizeof line, "+H%-6X%-8d%-8d\n", i, node(i, 6), node(i, 7));
    deck += line;
  };
  for (int i = 1; i <= n; ++i) {
    std::snprintf(line, sizeof line, "CHEXA   %-8d%-8d%-8d%-8d%-8d%-8d%-8d%-8d+H%-6X\n", i, 1, node(i, 0),
                  node(i, 1), node(i, 2), node(i, 3), node(i, 4), node(i, 5), i);
    deck += line;
    if (!continuations_at_end) continuation(i);
  }
  if (continuations_at_end) {
    for (int i = 1; i <= n; ++i) continuation(i);
  }
  deck += "ENDDATA\n";
  return deck;
}

struct deck_file {
  std::string path;
  std::string text;
  deck_file(int n, bool at_end) : text(make_deck(n, at_end)) {
    const char* dir = std::getenv("TMPDIR");
    path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/nastran-bench-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd >= 0) {
      std::FILE* f = ::fdopen(fd, "w");
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
  }
  ~deck_file() { ::unlink(path.c_str()); }
};

constexpr int32_t deck_unit = static_cast<int32_t>(hf::io::nastran_unit::bulk_data_file);

bool read_deck(hf::run::unit_files& units, const deck_file& deck, card_record_store& store) {
  if (units.open_input(deck_unit, deck.path) != 0 || store.open() != 0) return false;
  const int status = hf::io::read_nastran_bulk_data(units, deck_unit, store);
  (void)units.close(deck_unit);
  return status == 0;
}

void set_card_counters(benchmark::State& state, int n) {
  const double cards = 2.0 * n;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cards));
  state.counters["time_per_card"] = benchmark::Counter(cards * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void NastranReadDeck(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const deck_file deck(n, state.range(1) != 0);
  hf::run::unit_files units;
  for (auto _ : state) {
    card_record_store store;
    if (!read_deck(units, deck, store) || store.state.record_count != 3 * n) {
      state.SkipWithError("the deck was not read");
      break;
    }
  }
  set_card_counters(state, n);
}

void NastranReadBack(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const deck_file deck(n, state.range(1) != 0);
  hf::run::unit_files units;
  card_record_store store;
  if (!read_deck(units, deck, store)) {
    state.SkipWithError("the deck was not read");
    return;
  }
  card_line line;
  for (auto _ : state) {
    store.rewind();
    int32_t number = 0;
    int64_t checksum = 0;
    int cards = 0;
    for (card_read_result r; (r = store.next_card_record(line, number)) != card_read_result::no_more_cards;) {
      if (r == card_read_result::store_failed) break;
      cards += r == card_read_result::next_card;
      checksum += line.field_integers[1];
    }
    benchmark::DoNotOptimize(checksum);
    if (cards != 2 * n) {
      state.SkipWithError("wrong card count");
      break;
    }
  }
  set_card_counters(state, n);
}

// The floor: every data field of every line (columns 9 to 72, eight a field)
// converted with strtol or strtof, the deck already in memory.
void NastranPlainConversion(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string deck = make_deck(n, state.range(1) != 0);
  for (auto _ : state) {
    double sum = 0;
    std::size_t at = 0;
    char field[9] = {};
    while (at < deck.size()) {
      std::size_t end = deck.find('\n', at);
      if (end == std::string::npos) end = deck.size();
      for (std::size_t c = at + 8; c + 1 <= end && c < at + 72; c += 8) {
        const std::size_t len = std::min<std::size_t>(8, end - c);
        std::copy_n(deck.data() + c, len, field);
        field[len] = '\0';
        if (std::string_view(field, len).find('.') != std::string_view::npos) {
          sum += std::strtof(field, nullptr);
        } else {
          sum += static_cast<double>(std::strtol(field, nullptr, 10));
        }
      }
      at = end + 1;
    }
    benchmark::DoNotOptimize(sum);
  }
  set_card_counters(state, n);
}

void deck_sizes(benchmark::internal::Benchmark* b) {
  for (int layout : {0, 1}) {
    for (int n : {100'000, 1'000'000}) b->Args({n, layout});
  }
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(NastranPlainConversion)->Apply(deck_sizes);
BENCHMARK(NastranReadDeck)->Apply(deck_sizes);
BENCHMARK(NastranReadBack)->Apply(deck_sizes);

}  // namespace
