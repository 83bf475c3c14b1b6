// Work space of numbered arrays: allocation in reserved address space, the
// claim steps, and the creation, growth and re-layout of the slots.
#include "run/work_space/work_space.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>

#include "run/utilities/huge_pages.h"
#include "run/utilities/word_arrays.h"

namespace hf::run {
namespace {

constexpr int64_t bytes_per_word = 4;

// The smallest even number not below a positive request.
int64_t made_even(int64_t words) { return words + (words & 1); }

std::size_t page_rounded(int64_t bytes) {
  const auto page = static_cast<int64_t>(sysconf(_SC_PAGESIZE));
  return static_cast<std::size_t>((bytes + page - 1) / page * page);
}

// Minimum growth of the slots that are appended to often, so that they do
// not move memory on every append (0: none). Some slots follow rules of their
// own (growth_beyond_capacity).
int64_t minimum_growth(ws_slot s) {
  switch (s) {
    case ws_slot::region_store:
    case ws_slot::distribution_function_points:
    case ws_slot::part_history:
    case ws_slot::curve3d_segments: return 1000;
    case ws_slot::nurbs_scratch:
    case ws_slot::discrete_springs: return 1200;
    case ws_slot::curve3d_records: return 1400;
    case ws_slot::curve3d_points: return 10'000;
    case ws_slot::local_systems: return 1300;
    case ws_slot::merge_node_positions: return 700;
    case ws_slot::point_masses:
    case ws_slot::new_point_masses: return 20;
    case ws_slot::node_set_headers: return 30;
    case ws_slot::node_set_cells: return 200;
    case ws_slot::constraint_records: return 100;
    default: return 0;
  }
}

}  // namespace


work_space::~work_space() { release(); }

void work_space::release() {
  if (base_ != nullptr) munmap(base_, page_rounded(reserved_words_ * bytes_per_word));
  base_ = nullptr;
  length_ = 0;
  written_end_ = 0;
  reserved_words_ = 0;
  committed_bytes_ = 0;
}

bool work_space::allocate(int64_t words, int64_t reserve_words) {
  if (base_ != nullptr || words < 1 || words > max_work_space_words) return false;
  int64_t reserve = reserve_words > 0 ? std::clamp(reserve_words, words, max_work_space_words)
                                      : max_work_space_words;
  // Reserve address space only (no access, no commitment), halving the
  // reservation while the system refuses it.
  void* block = MAP_FAILED;
  for (;;) {
    block = mmap(nullptr, page_rounded(reserve * bytes_per_word), PROT_NONE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block != MAP_FAILED || reserve == words) break;
    reserve = std::max(words, reserve / 2);
  }
  if (block == MAP_FAILED) return false;
  const std::size_t committed = page_rounded(words * bytes_per_word);
  if (mprotect(block, committed, PROT_READ | PROT_WRITE) != 0) {
    munmap(block, page_rounded(reserve * bytes_per_word));
    return false;
  }
  // Huge pages where the system grants them on request: a large model
  // touches millions of fresh pages, and each fault costs more than the
  // words written into it.
  advise_huge_pages(block, page_rounded(reserve * bytes_per_word));
  base_ = static_cast<int32_t*>(block);
  length_ = words;
  reserved_words_ = reserve;
  committed_bytes_ = committed;
  claim_limit_ = words;
  return true;
}

bool work_space::enlarge_work_space(int64_t total) {
  if (base_ == nullptr || total < 0) return false;
  // 1.5 x total, to the nearest word, but no further than the ceiling.
  int64_t new_length = (3 * total + 1) / 2;
  if (new_length > length_ && new_length > ceiling_words_) {
    if (total > std::max(ceiling_words_, length_)) return false;
    new_length = std::max(ceiling_words_, length_);
  }
  if (new_length <= length_) {
    // The block already holds it; only the limit was lower.
    claim_limit_ = std::max(claim_limit_, new_length);
    return true;
  }
  if (new_length > reserved_words_) return false;
  const std::size_t wanted = page_rounded(new_length * bytes_per_word);
  if (wanted > committed_bytes_) {
    char* first_new = reinterpret_cast<char*>(base_) + committed_bytes_;
    if (mprotect(first_new, wanted - committed_bytes_, PROT_READ | PROT_WRITE) != 0) return false;
    committed_bytes_ = wanted;
  }
  length_ = new_length;
  claim_limit_ = new_length;
  return true;
}

void work_space::set_memory_ceiling(int64_t words) {
  ceiling_words_ = words >= 1 ? std::min(words, max_work_space_words) : max_work_space_words;
}

int64_t work_space::room_left() const {
  return std::max(length_, std::min(ceiling_words_, reserved_words_)) - used_end_;
}

bool work_space::check_memory_ceiling(int64_t words) {
  if (has_room_for(words)) return true;
  report_exhausted(words);
  return false;
}

void work_space::set_claim_limit(int64_t words) { claim_limit_ = std::clamp<int64_t>(words, 0, length_); }

void work_space::reset_for_next_run() {
  ws_array_offsets_.fill(0);
  ws_array_lengths_.fill(0);
  ws_array_capacities_.fill(0);
  ws_array_excess_.fill(0);
  slots_over_capacity_ = 0;
  layout_.fill(ws_slot{});
  layout_count_ = 0;
  used_end_ = 0;
  claimed_mark_ = 0;
  claimed_total_ = 0;
}

int32_t& work_space::word(int64_t n) {
  assert(n >= 1 && n <= length_ && "word number outside the work space");
  if (n < 1 || n > length_) {
    spare_word_ = 0;
    return spare_word_;
  }
  raise_written_end(n);
  return base_[n - 1];
}

int32_t work_space::word(int64_t n) const {
  assert(n >= 1 && n <= length_ && "word number outside the work space");
  if (n < 1 || n > length_) return 0;
  return base_[n - 1];
}

std::span<int32_t> work_space::word_range(int64_t first, int64_t count) {
  if (first < 1 || count < 0 || count > length_ - first + 1) return {};
  raise_written_end(first + count - 1);
  return {base_ + (first - 1), static_cast<std::size_t>(count)};
}

std::span<int32_t> work_space::array(ws_slot s) {
  if (!is_slot(s) || !has_storage(s)) return {};
  return word_range(ws_array_offsets_[index(s)], ws_array_lengths_[index(s)]);
}

std::span<const int32_t> work_space::array(ws_slot s) const {
  return const_cast<work_space*>(this)->array(s);
}

int32_t work_space::get_ws_array_offset(ws_slot s) const {
  if (!is_slot(s)) return 1;
  return std::max(ws_array_offsets_[index(s)], 1);
}

int32_t work_space::get_ws_array_length(ws_slot s) const {
  return is_slot(s) ? ws_array_lengths_[index(s)] : 0;
}

int32_t work_space::get_ws_array_capacity(ws_slot s) const {
  return is_slot(s) ? ws_array_capacities_[index(s)] : 0;
}

int32_t work_space::get_ws_array_excess(ws_slot s) const {
  return is_slot(s) ? ws_array_excess_[index(s)] : 0;
}

// Growth of a slot that has storage when a request goes `beyond` words
// (made even) past its capacity. The immediate forms pass the difference
// they were asked for, which the rule of surface_index and iges_cache_index
// reads.
int64_t work_space::growth_beyond_capacity(ws_slot s, int64_t beyond, int64_t requested_difference,
                                           bool immediate) const {
  const int64_t capacity = ws_array_capacities_[index(s)];
  switch (s) {
    case ws_slot::iges_entities:
    case ws_slot::iges_parameters: return std::max(beyond, 2 * (capacity / 4));
    // Tables that gain a little every part (the global node table, the part
    // records, the model's node bits, the part's node records, the picture
    // room, the boundary face nodes): doubling keeps the moves of the arrays
    // behind them linear in the part count.
    case ws_slot::global_nodes:
    case ws_slot::part_ranges:
    case ws_slot::part_values:
    case ws_slot::node_display_bits:
    case ws_slot::part_node_records:
    case ws_slot::element_boxes:
    case ws_slot::boundary_face_nodes: return std::max(beyond, capacity);
    case ws_slot::surface_index:
    case ws_slot::iges_cache_index:
      if (!immediate) return beyond;
      return std::max(beyond, std::min(8 * requested_difference, 2 * capacity));
    case ws_slot::composite_surface_members: return std::max(beyond, 2000 * ((beyond % 1000) + 2));
    default: return std::max(beyond, minimum_growth(s));
  }
}

void work_space::move_words_up(int64_t first, int64_t last, int64_t distance) {
  if (last < first || distance <= 0) return;
  const int64_t count = last - first + 1;
  copy_words_backward(word_range(first + distance, count), word_range(first, count), count);
}

void work_space::clear_words(int64_t first, int64_t count) {
  count = std::min(count, written_end_ - first + 1);
  if (count <= 0) return;
  zero_words(word_range(first, count), count);
}

void work_space::report_exhausted(int64_t requested) const {
  if (on_exhausted) on_exhausted(claimed_total_ + requested, requested);
}

int work_space::layout_position(ws_slot s) const {
  for (int i = 0; i < layout_count_; ++i) {
    if (layout_[static_cast<std::size_t>(i)] == s) return i;
  }
  return -1;
}

bool work_space::set_ws_array_length(ws_slot s, int64_t length) {
  assert(is_slot(s) && "work-space slot outside 1 to 150");
  if (!is_slot(s)) return false;
  if (!has_storage(s)) return change_ws_array_length(s, length);
  const std::size_t slot = index(s);
  const int64_t capacity = ws_array_capacities_[slot];
  if (length <= capacity) {
    ws_array_lengths_[slot] = static_cast<int32_t>(std::max<int64_t>(length, 0));
    if (ws_array_excess_[slot] != 0) {
      ws_array_excess_[slot] = 0;
      --slots_over_capacity_;
    }
    return true;
  }
  if (length > max_work_space_words) {
    // Never grantable: word numbers are 32-bit.
    report_exhausted(length - capacity);
    return false;
  }
  if (ws_array_excess_[slot] == 0) ++slots_over_capacity_;
  ws_array_lengths_[slot] = static_cast<int32_t>(capacity);
  ws_array_excess_[slot] = static_cast<int32_t>(length - capacity);
  return true;
}

bool work_space::grow_ws_arrays() {
  if (slots_over_capacity_ == 0) return true;
  int64_t total = 0;
  for (int i = 0; i < layout_count_; ++i) {
    const ws_slot s = layout_[static_cast<std::size_t>(i)];
    const int64_t excess = ws_array_excess_[index(s)];
    if (excess != 0) total += growth_beyond_capacity(s, made_even(excess), excess, false);
  }
  const int64_t old_used_end = used_end_;
  if (!check_work_space_claim(old_used_end + total)) return false;

  // From the last array down: each block of words between a growing slot
  // and the part already handled moves up by what the growing slots at and
  // below it still need; earlier arrays stay once nothing remains.
  int64_t handled_start = old_used_end + 1;
  int64_t remaining = total;
  // The words a slot gains were either never written (above stale_end) or
  // left by the arrays that moved away from them.
  const int64_t stale_end = written_end_;
  for (int i = layout_count_ - 1; i >= 0 && remaining > 0; --i) {
    const ws_slot s = layout_[static_cast<std::size_t>(i)];
    const std::size_t slot = index(s);
    const int64_t excess = ws_array_excess_[slot];
    if (excess == 0) {
      ws_array_offsets_[slot] = static_cast<int32_t>(ws_array_offsets_[slot] + remaining);
      continue;
    }
    const int64_t old_end = int64_t{ws_array_offsets_[slot]} + ws_array_capacities_[slot];
    move_words_up(old_end, handled_start - 1, remaining);
    const int64_t growth = growth_beyond_capacity(s, made_even(excess), excess, false);
    ws_array_capacities_[slot] = static_cast<int32_t>(ws_array_capacities_[slot] + growth);
    ws_array_lengths_[slot] = static_cast<int32_t>(ws_array_lengths_[slot] + excess);
    ws_array_excess_[slot] = 0;
    remaining -= growth;
    clear_words(old_end + remaining, std::min(growth, stale_end - (old_end + remaining) + 1));
    ws_array_offsets_[slot] = static_cast<int32_t>(ws_array_offsets_[slot] + remaining);
    handled_start = old_end;
  }
  assert(remaining == 0 && "re-layout left growth unplaced");
  slots_over_capacity_ = 0;
  return true;
}

bool work_space::resize_ws_array(ws_slot s, int64_t length) {
  assert(is_slot(s) && "work-space slot outside 1 to 150");
  if (!is_slot(s)) return false;
  return change_ws_array_length(s, length - ws_array_lengths_[index(s)]);
}

// First storage of a slot: at the used end, or, once the node-set arrays
// exist, just before them, which move up with their contents.
bool work_space::create_slot(ws_slot s, int64_t length) {
  if (length > max_work_space_words) {
    report_exhausted(length);
    return false;
  }
  assert(layout_count_ < ws_slot_count && "layout list full");
  if (layout_count_ >= ws_slot_count) return false;
  const int64_t capacity = made_even(length);
  const int64_t old_used_end = used_end_;
  if (!check_work_space_claim(old_used_end + capacity)) return false;

  const bool before_node_sets = has_storage(ws_slot::node_set_descriptions) && s != ws_slot::node_set_descriptions &&
                                s != ws_slot::node_set_headers && s != ws_slot::node_set_cells;
  int64_t offset = old_used_end + 1;
  int position = layout_count_;
  // Words above this one were never written before the move below: they
  // still read 0 wherever the move leaves them alone.
  const int64_t stale_end = written_end_;
  if (before_node_sets) {
    offset = ws_array_offsets_[index(ws_slot::node_set_descriptions)];
    position = layout_position(ws_slot::node_set_descriptions);
    move_words_up(offset, old_used_end, capacity);
    for (int i = position; i < layout_count_; ++i) {
      const std::size_t moved = index(layout_[static_cast<std::size_t>(i)]);
      ws_array_offsets_[moved] = static_cast<int32_t>(ws_array_offsets_[moved] + capacity);
    }
    std::copy_backward(layout_.begin() + position, layout_.begin() + layout_count_,
                       layout_.begin() + layout_count_ + 1);
  }
  layout_[static_cast<std::size_t>(position)] = s;
  ++layout_count_;
  const std::size_t slot = index(s);
  ws_array_offsets_[slot] = static_cast<int32_t>(offset);
  ws_array_lengths_[slot] = static_cast<int32_t>(length);
  ws_array_capacities_[slot] = static_cast<int32_t>(capacity);
  // New storage reads 0 even where an earlier run or a move left words.
  clear_words(offset, std::min(capacity, stale_end - offset + 1));
  return true;
}

bool work_space::change_ws_array_length(ws_slot s, int64_t difference) {
  assert(is_slot(s) && "work-space slot outside 1 to 150");
  if (!is_slot(s)) return false;
  if (!has_storage(s)) return difference <= 0 || create_slot(s, difference);
  const std::size_t slot = index(s);

  const int64_t length = ws_array_lengths_[slot];
  const int64_t capacity = ws_array_capacities_[slot];
  if (difference < 0) {
    ws_array_lengths_[slot] = static_cast<int32_t>(std::max<int64_t>(0, length + difference));
    return true;
  }
  const int64_t rest = difference - std::min(difference, capacity - length);
  if (rest == 0) {
    ws_array_lengths_[slot] = static_cast<int32_t>(length + difference);
    return true;
  }
  const int64_t growth = growth_beyond_capacity(s, made_even(rest), difference, true);
  if (length + difference > max_work_space_words) {
    report_exhausted(growth);
    return false;
  }
  const int64_t old_used_end = used_end_;
  if (!check_work_space_claim(old_used_end + growth)) return false;

  const int32_t offset = ws_array_offsets_[slot];
  const int64_t old_end = offset + capacity;  // first word behind the slot
  const int64_t stale_end = written_end_;
  move_words_up(old_end, old_used_end, growth);
  for (int i = 0; i < layout_count_; ++i) {
    const std::size_t other = index(layout_[static_cast<std::size_t>(i)]);
    if (ws_array_offsets_[other] > offset) {
      ws_array_offsets_[other] = static_cast<int32_t>(ws_array_offsets_[other] + growth);
    }
  }
  clear_words(old_end, std::min(growth, stale_end - old_end + 1));
  ws_array_lengths_[slot] = static_cast<int32_t>(length + difference);
  ws_array_capacities_[slot] = static_cast<int32_t>(capacity + growth);
  return true;
}

void work_space::release_ws_array_capacity(ws_slot s) { release_ws_array_capacities(std::span<const ws_slot>(&s, 1)); }

void work_space::release_ws_array_capacities(std::span<const ws_slot> slots) {
  constexpr int64_t kept = 2;
  std::array<bool, ws_slot_count + 1> released{};
  bool any = false;
  for (const ws_slot s : slots) {
    if (!is_slot(s) || !has_storage(s)) continue;
    const std::size_t slot = index(s);
    if (ws_array_lengths_[slot] != 0 || ws_array_excess_[slot] != 0 || ws_array_capacities_[slot] <= kept) continue;
    released[slot] = true;
    any = true;
  }
  if (!any) return;
  // One pass up the layout: every array moves down once, by the capacity
  // given back below it, so a list of slots costs one move of the words
  // above the lowest of them.
  int64_t freed = 0;
  for (int i = 0; i < layout_count_; ++i) {
    const std::size_t slot = index(layout_[static_cast<std::size_t>(i)]);
    const int64_t offset = ws_array_offsets_[slot];
    const int64_t capacity = ws_array_capacities_[slot];
    const int64_t moved = released[slot] ? kept : capacity;
    if (freed > 0) {
      const std::span<int32_t> from = word_range(offset, moved);
      std::copy(from.begin(), from.end(), word_range(offset - freed, moved).begin());
      ws_array_offsets_[slot] = static_cast<int32_t>(offset - freed);
    }
    if (released[slot]) {
      freed += capacity - kept;
      ws_array_capacities_[slot] = static_cast<int32_t>(kept);
    }
  }
  // The words left above the new used end are stale: written_end_ already
  // covers them, so growth clears them before handing them out.
  used_end_ -= freed;
  return_pages_above_used_end();
}

void work_space::return_pages_above_used_end() {
  // The pages wholly above the used end go back to the system: they read 0
  // from now on, so neither the memory nor a clearing of them is paid for
  // again until an array grows over them, and then on the thread that fills
  // them first. A short stretch is left: the call would cost more than it saves.
  if (base_ == nullptr || written_end_ <= used_end_) return;
  const auto page = static_cast<int64_t>(sysconf(_SC_PAGESIZE));
  const int64_t first_byte = (used_end_ * bytes_per_word + page - 1) / page * page;
  const int64_t end_byte =
      std::min<int64_t>((written_end_ * bytes_per_word + page - 1) / page * page, static_cast<int64_t>(committed_bytes_));
  if (end_byte - first_byte < ws_returned_pages_minimum_bytes) return;
  char* first = reinterpret_cast<char*>(base_) + first_byte;
  if (madvise(first, static_cast<std::size_t>(end_byte - first_byte), MADV_DONTNEED) != 0) return;
  // Words up to the page boundary keep what they held.
  written_end_ = first_byte / bytes_per_word;
}

bool work_space::check_work_space_claim(int64_t new_used_end) {
  // Every array so far lies at or below the used end; the words this call
  // adds are fresh unless an earlier layout (or run) reached them.
  written_end_ = std::max(written_end_, used_end_);
  const int64_t mark = std::max<int64_t>(claimed_mark_, 1);
  if (new_used_end >= mark) {
    if (!claim_work_space_words(mark, new_used_end + ws_claim_step_words - mark)) return false;
    claimed_mark_ = new_used_end + ws_claim_step_words;
  } else {
    claimed_mark_ = mark;
  }
  used_end_ = new_used_end;
  return true;
}

bool work_space::claim_work_space_words(int64_t start, int64_t count) {
  if (count <= 0) return true;
  assert(start >= 0 && "claim before the first word");
  if (start < 0) return false;
  const int64_t total = claimed_total_ + count;
  const int64_t last = start + count;  // last word to clear
  // The outcome is judged below; a failed enlargement leaves the block as it was.
  if (total > claim_limit_) (void)enlarge_work_space(total);
  if (total <= claim_limit_ && last > length_) (void)enlarge_work_space(last);
  if (total > claim_limit_ || last > length_) {
    report_exhausted(count);
    return false;
  }
  claimed_total_ = total;
  clear_words(start + 1, count);
  return true;
}

}  // namespace hf::run
