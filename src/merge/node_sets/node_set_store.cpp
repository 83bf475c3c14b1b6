// Node set store: the chain operations on the header and cell arrays of the
// named node sets (layout in node_set_store.h).
#include "merge/node_sets/node_set_store.h"

#include <algorithm>

#include "merge/merge_state.h"
#include "run/text/text_utilities.h"
#include "run/utilities/bit_fields.h"

namespace hf::merge {
namespace {

constexpr int32_t end_of_chain = -1;

// Header words, counted from 1 as the layout table reads.
constexpr int name_word_1 = 1;
constexpr int name_word_2 = 2;
constexpr int first_cell_word = 3;
constexpr int cursor_word = 4;

// The header and cell arrays of the store, fetched afresh by every
// operation: a view is stale after any call that may move arrays. Word is
// int32_t for the changing operations, const int32_t for the readers.
template <class Word>
struct basic_store_view {
  std::span<Word> headers;
  std::span<Word> cells;

  template <class Space>
  explicit basic_store_view(Space& ws)
      : headers(ws.array(run::ws_slot::node_set_headers)), cells(ws.array(run::ws_slot::node_set_cells)) {}

  int32_t set_count() const { return static_cast<int32_t>(headers.size() / node_set_header_words); }
  bool is_set(int32_t set) const { return set >= 1 && set <= set_count(); }
  Word& header(int32_t set, int word) {
    return headers[static_cast<std::size_t>(node_set_header_words * (set - 1) + word - 1)];
  }
  Word& first(int32_t set) { return header(set, first_cell_word); }
  Word& cursor(int32_t set) { return header(set, cursor_word); }
  Word& free_head() { return first(free_list_set); }

  // A cell pointer names a whole cell of the array.
  bool is_cell(int32_t p) const {
    return p >= 0 && p % node_set_cell_words == 0 &&
           static_cast<std::size_t>(p) + 1 < cells.size();
  }
  Word& node(int32_t p) { return cells[static_cast<std::size_t>(p)]; }
  Word& next(int32_t p) { return cells[static_cast<std::size_t>(p) + 1]; }
  // The next cell of a chain, or end_of_chain for an end or a damaged link.
  int32_t follow(int32_t p) {
    const int32_t q = next(p);
    return is_cell(q) ? q : end_of_chain;
  }
  // A walk never takes more steps than there are cells.
  int64_t step_limit() const { return static_cast<int64_t>(cells.size() / node_set_cell_words) + 1; }

  // The last cell of the chain from p (a cell), stopping at the step limit.
  int32_t last_from(int32_t p) {
    int64_t steps = 0;
    for (int32_t q = follow(p); q >= 0 && ++steps < step_limit(); q = follow(q)) p = q;
    return p;
  }
  void give_to_free_list(int32_t p) {
    next(p) = is_cell(free_head()) ? free_head() : end_of_chain;
    free_head() = p;
  }
};

using store_view = basic_store_view<int32_t>;
using store_reader = basic_store_view<const int32_t>;

template <class Word>
bool is_user_set(const basic_store_view<Word>& v, int32_t set) { return set > free_list_set && v.is_set(set); }

void pack_name(std::string_view name, int32_t& word1, int32_t& word2) {
  std::array<int32_t, 2> words{};
  const std::string text = node_set_name_of(name);
  run::pack_text_into_words(text, node_set_name_length, words, 2);
  word1 = words[0];
  word2 = words[1];
}

// ws_slot::node_set_headers starts with the free-list header (0, 0, -1, 0); a store that has
// none yet gets it first, so that a lookup never hands out set 1.
bool ensure_free_list(run::work_space& ws) {
  if (ws.get_ws_array_length(run::ws_slot::node_set_headers) >= node_set_header_words) return true;
  if (!ws.resize_ws_array(run::ws_slot::node_set_headers, node_set_header_words)) return false;
  std::span<int32_t> h = ws.array(run::ws_slot::node_set_headers);
  h[0] = 0;
  h[1] = 0;
  h[2] = end_of_chain;
  h[3] = 0;
  return true;
}

// Takes a cell from the free list, or a new one at the end of ws_slot::node_set_cells (which
// may move arrays). The cell's words are left as they were.
bool take_cell(run::work_space& ws, int32_t& cell) {
  {
    store_view v(ws);
    const int32_t head = v.free_head();
    if (v.is_cell(head)) {
      cell = head;
      v.free_head() = v.follow(head);
      return true;
    }
    v.free_head() = end_of_chain;
  }
  int64_t length = ws.get_ws_array_length(run::ws_slot::node_set_cells);
  length += length % node_set_cell_words;
  if (length + node_set_cell_words > run::max_work_space_words) return false;
  if (!ws.resize_ws_array(run::ws_slot::node_set_cells, length + node_set_cell_words)) return false;
  cell = static_cast<int32_t>(length);
  return true;
}

// Moves a cursor off a cell that is leaving its chain, onto the cell after it.
void keep_cursor_on_chain(store_view& v, int32_t set, int32_t leaving, int32_t after) {
  if (v.cursor(set) == leaving) v.cursor(set) = after;
}

}  // namespace

int32_t node_set_count(const run::work_space& ws) {
  return ws.get_ws_array_length(run::ws_slot::node_set_headers) / node_set_header_words;
}

std::string node_set_name_of(std::string_view text) {
  return run::pad_right(text.substr(0, std::min<std::size_t>(text.size(), node_set_name_length)),
                        node_set_name_length);
}

std::string node_set_name(const run::work_space& ws, int32_t set) {
  const std::span<const int32_t> h = ws.array(run::ws_slot::node_set_headers);
  if (set < 1 || set > node_set_count(ws)) return {};
  const std::span<const int32_t> words = h.subspan(static_cast<std::size_t>(node_set_header_words * (set - 1)), 2);
  std::array<char, node_set_name_length> text{};
  int count = node_set_name_length;
  run::unpack_words_to_text(words, 2, text, count);
  return run::pad_right(std::string_view(text.data(), static_cast<std::size_t>(count)), node_set_name_length);
}

int32_t find_node_set(const run::work_space& ws, std::string_view name) {
  int32_t w1 = 0;
  int32_t w2 = 0;
  pack_name(name, w1, w2);
  const std::span<const int32_t> h = ws.array(run::ws_slot::node_set_headers);
  const int32_t count = node_set_count(ws);
  for (int32_t k = 2; k <= count; ++k) {
    const std::size_t at = static_cast<std::size_t>(node_set_header_words * (k - 1));
    if (h[at] == w1 && h[at + 1] == w2) return k;
  }
  return 0;
}

bool find_or_add_node_set(run::work_space& ws, std::string_view name, int32_t& set, int32_t& first_cell) {
  if (!ensure_free_list(ws)) return false;
  const int32_t found = find_node_set(ws, name);
  if (found > 0) {
    set = found;
    first_cell = store_view(ws).first(found);
    return true;
  }
  const int64_t count = node_set_count(ws) + int64_t{1};
  if (node_set_header_words * count > run::max_work_space_words) return false;
  if (!ws.resize_ws_array(run::ws_slot::node_set_headers, node_set_header_words * count)) return false;
  store_view v(ws);
  const int32_t k = static_cast<int32_t>(count);
  pack_name(name, v.header(k, name_word_1), v.header(k, name_word_2));
  v.first(k) = end_of_chain;
  v.cursor(k) = end_of_chain;
  set = k;
  first_cell = end_of_chain;
  return true;
}

void rewind_node_set(run::work_space& ws, int32_t set) {
  store_view v(ws);
  if (!is_user_set(v, set)) return;
  v.cursor(set) = v.is_cell(v.first(set)) ? v.first(set) : end_of_chain;
}

bool next_node_in_set(run::work_space& ws, int32_t set, int32_t& node) {
  store_view v(ws);
  if (!is_user_set(v, set)) return false;
  const int32_t c = v.cursor(set);
  if (!v.is_cell(c)) {
    v.cursor(set) = end_of_chain;
    return false;
  }
  node = v.node(c);
  v.cursor(set) = v.follow(c);
  return true;
}

bool append_node_to_set(run::work_space& ws, int32_t set, int32_t node) {
  if (!is_user_set(store_view(ws), set)) return false;
  int32_t cell = 0;
  if (!take_cell(ws, cell)) return false;
  store_view v(ws);
  v.node(cell) = node;
  v.next(cell) = end_of_chain;
  // The cursor stands for the tail. A negative cursor on a set that still has
  // cells (a walk left at its end) is taken from the first cell instead, so
  // the chain is never cut off.
  int32_t from = v.cursor(set);
  if (!v.is_cell(from)) from = v.first(set);
  if (v.is_cell(from)) {
    v.next(v.last_from(from)) = cell;
  } else {
    v.first(set) = cell;
  }
  v.cursor(set) = cell;
  return true;
}

bool insert_node_in_set(run::work_space& ws, int32_t set, int32_t position, int32_t after, int32_t node) {
  if (!is_user_set(store_view(ws), set)) return false;
  int32_t cell = 0;
  if (!take_cell(ws, cell)) return false;
  store_view v(ws);
  v.node(cell) = node;
  int32_t reached = v.first(set);
  if (!v.is_cell(reached)) {
    v.next(cell) = end_of_chain;
    v.first(set) = cell;
    return true;
  }
  int32_t before = end_of_chain;
  int64_t walked = 1;
  const int64_t limit = v.step_limit();
  while (position <= 0 || walked < position) {
    const int32_t q = v.follow(reached);
    if (q < 0 || walked >= limit) break;
    before = reached;
    reached = q;
    ++walked;
  }
  if (after == 1) {
    v.next(cell) = v.follow(reached);
    v.next(reached) = cell;
  } else {
    v.next(cell) = reached;
    if (before < 0) {
      v.first(set) = cell;
    } else {
      v.next(before) = cell;
    }
  }
  return true;
}

bool add_node_at_end(run::work_space& ws, int32_t set, int32_t node) {
  return insert_node_in_set(ws, set, 0, 1, node);
}

bool add_node_at_front(run::work_space& ws, int32_t set, int32_t node) {
  return insert_node_in_set(ws, set, 1, 0, node);
}

void remove_node_from_set(run::work_space& ws, int32_t set, int32_t node) {
  store_view v(ws);
  if (!is_user_set(v, set)) return;
  int32_t before = end_of_chain;
  int64_t steps = 0;
  for (int32_t p = v.is_cell(v.first(set)) ? v.first(set) : end_of_chain; p >= 0 && steps < v.step_limit();
       p = v.follow(p), ++steps) {
    if (v.node(p) != node) {
      before = p;
      continue;
    }
    const int32_t after = v.follow(p);
    if (before < 0) {
      v.first(set) = after;
    } else {
      v.next(before) = after;
    }
    keep_cursor_on_chain(v, set, p, after);
    v.give_to_free_list(p);
    return;
  }
}

void clear_node_set(run::work_space& ws, int32_t set) {
  store_view v(ws);
  if (!is_user_set(v, set)) return;
  const int32_t first = v.first(set);
  if (v.is_cell(first)) {
    const int32_t last = v.last_from(first);
    v.next(last) = v.is_cell(v.free_head()) ? v.free_head() : end_of_chain;
    v.free_head() = first;
  }
  v.first(set) = end_of_chain;
  // The cells now belong to the free list; a cursor left on them would walk it.
  v.cursor(set) = end_of_chain;
}

void move_node_set_cells(run::work_space& ws, int32_t target, int32_t source) {
  store_view v(ws);
  if (!is_user_set(v, target) || !is_user_set(v, source) || target == source) return;
  v.first(target) = v.first(source);
  v.first(source) = end_of_chain;
  // Neither old cursor lies on its set's chain any more.
  v.cursor(target) = v.is_cell(v.first(target)) ? v.first(target) : end_of_chain;
  v.cursor(source) = end_of_chain;
}

void concatenate_node_sets(run::work_space& ws, int32_t target, int32_t source) {
  store_view v(ws);
  if (!is_user_set(v, target) || !is_user_set(v, source) || target == source) return;
  const int32_t chain = v.is_cell(v.first(source)) ? v.first(source) : end_of_chain;
  if (v.is_cell(v.first(target))) {
    v.next(v.last_from(v.first(target))) = chain;
  } else {
    v.first(target) = chain;
  }
  v.first(source) = end_of_chain;
  v.cursor(source) = end_of_chain;
}

int32_t count_nodes_in_set(const run::work_space& ws, int32_t set) {
  return static_cast<int32_t>(node_set_nodes(ws, set).size());
}

std::vector<int32_t> node_set_nodes(const run::work_space& ws, int32_t set) {
  store_reader v(ws);
  std::vector<int32_t> nodes;
  if (!v.is_set(set)) return nodes;
  int64_t steps = 0;
  for (int32_t p = v.is_cell(v.first(set)) ? v.first(set) : end_of_chain; p >= 0 && steps < v.step_limit();
       p = v.follow(p), ++steps) {
    nodes.push_back(v.node(p));
  }
  return nodes;
}

void for_each_node_in_set(run::work_space& ws, std::span<int32_t> bits, int32_t set, int32_t flag) {
  if (!is_user_set(store_view(ws), set)) return;
  const int64_t bit_count = static_cast<int64_t>(bits.size()) * 32;
  rewind_node_set(ws, set);
  int32_t node = 0;
  int64_t steps = 0;
  const int64_t limit = store_view(ws).step_limit();
  while (steps++ < limit && next_node_in_set(ws, set, node)) {
    if (node >= 1 && node <= bit_count) run::set_packed_bit(bits, node - 1, flag);
  }
  store_view(ws).cursor(set) = end_of_chain;
}

void filter_node_set(run::work_space& ws, int32_t set, std::span<const int32_t> bits, int32_t flag) {
  store_view v(ws);
  if (!is_user_set(v, set)) return;
  const int64_t bit_count = static_cast<int64_t>(bits.size()) * 32;
  int32_t kept = end_of_chain;
  int32_t p = v.is_cell(v.first(set)) ? v.first(set) : end_of_chain;
  int64_t steps = 0;
  while (p >= 0 && steps++ < v.step_limit()) {
    const int32_t after = v.follow(p);
    const int32_t n = v.node(p);
    const int32_t bit = n >= 1 && n <= bit_count ? run::get_packed_bit(bits, n - 1) : 0;
    if (bit == flag) {
      kept = p;
    } else {
      if (kept < 0) {
        v.first(set) = after;
      } else {
        v.next(kept) = after;
      }
      keep_cursor_on_chain(v, set, p, after);
      v.give_to_free_list(p);
    }
    p = after;
  }
}

void drop_absent_nodes_from_sets(run::work_space& ws) {
  // Without the active bits there is nothing to judge by: the sets stay.
  if (ws.get_ws_array_length(run::ws_slot::node_active_bits) == 0) return;
  const int32_t count = node_set_count(ws);
  for (int32_t k = 2; k <= count; ++k) filter_node_set(ws, k, ws.array(run::ws_slot::node_active_bits), 1);
}

void clear_unnamed_node_sets(run::work_space& ws) {
  const int32_t count = node_set_count(ws);
  for (int32_t k = 2; k <= count; ++k) {
    if (node_set_name(ws, k).front() == ' ') clear_node_set(ws, k);
  }
}

void delete_node_set(run::work_space& ws, std::string_view name) {
  const int32_t k = find_node_set(ws, name);
  if (k == 0) return;
  clear_node_set(ws, k);
  store_view v(ws);
  pack_name(deleted_node_set_name, v.header(k, name_word_1), v.header(k, name_word_2));
  v.first(k) = end_of_chain;
}

}  // namespace hf::merge
