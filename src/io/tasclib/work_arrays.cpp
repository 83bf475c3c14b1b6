// Named work arrays: first-fit blocks in the caller's work spaces, listed in
// a directory of fixed size with a sorted name index.
#include "io/tasclib/work_arrays.h"

#include <algorithm>

#include "run/text/text_utilities.h"

namespace hf::io::tasclib {

namespace {

// Hands out blocks of the caller's real and integer work spaces by 1-based start position, keeping
// the bookkeeping apart from the data. Each directory entry describes a free or used block, and a
// sorted list of padded names leads to the named ones. reset_work_arrays must run first;
// allocation then splits free blocks and release joins them again. Entry numbers count from 1, so
// that 0 can mean not found. Element values are touched in grow_work_array alone, and
// integer_array and real_array turn a name into a view of the caller's space.
constexpr std::size_t array_name_length = 20;

std::string padded(std::string_view name) { return run::pad_right(name, array_name_length); }
bool is_blank(std::string_view name) { return run::trimmed_length(name) == 0; }

block_status free_status_of_kind(int32_t kind) {
  if (kind == character_kind) return block_status::free_character;
  return kind < 0 ? block_status::free_integer : block_status::free_real;
}
// Relies on the numbering of block_status, where the value in use is twice the free one;
// release_entry halves it again.
block_status in_use(block_status free) { return block_status{static_cast<int32_t>(free) * 2}; }
bool is_in_use(block_status s) {
  return s == block_status::real_in_use || s == block_status::integer_in_use || s == block_status::character_in_use;
}
int32_t no_room_status(block_status free) {
  if (free == block_status::free_real) return no_real_room;
  return free == block_status::free_integer ? no_integer_room : no_character_room;
}

auto name_position(work_array_directory& d, const std::string& key) {
  return std::lower_bound(d.names.begin(), d.names.end(), key,
                          [](const auto& p, const std::string& k) { return p.first < k; });
}

int32_t find_by_name(const work_array_directory& d, std::string_view name) {
  const std::string key = padded(name);
  const auto it = std::lower_bound(d.names.begin(), d.names.end(), key,
                                   [](const auto& p, const std::string& k) { return p.first < k; });
  return it != d.names.end() && it->first == key ? it->second : 0;
}

// The sign of pos selects the space: 17 looks for a real block starting at 17, -17 for an integer
// block starting at 17. Zero finds nothing, as blocks start at 1.
int32_t find_by_start(const work_array_directory& d, int32_t pos) {
  const block_status want = pos > 0 ? block_status::real_in_use : block_status::integer_in_use;
  const int32_t start = pos > 0 ? pos : -pos;
  for (std::size_t e = 0; e < d.entries.size(); ++e) {
    if (d.entries[e].status == want && d.entries[e].start == start) return static_cast<int32_t>(e + 1);
  }
  return 0;
}

int32_t first_empty_entry(const work_array_directory& d) {
  for (std::size_t e = 0; e < d.entries.size(); ++e) {
    if (d.entries[e].status == block_status::empty) return static_cast<int32_t>(e + 1);
  }
  return 0;
}

void remove_name_of_entry(work_array_directory& d, int32_t entry) {
  std::erase_if(d.names, [entry](const auto& p) { return p.second == entry; });
}

// Inserting at the lower bound keeps the list sorted, which the binary searches need. A blank name
// is not listed, so such a block can be found by position but not by name.
void insert_name(work_array_directory& d, std::string_view name, int32_t entry) {
  if (is_blank(name)) return;
  const std::string key = padded(name);
  d.names.insert(name_position(d, key), {key, entry});
}

// Marks entry (1-based) free and joins it with free neighbours of its kind.
void release_entry(work_array_directory& d, int32_t entry) {
  work_array_entry& e = d.entries[static_cast<std::size_t>(entry - 1)];
  remove_name_of_entry(d, entry);
  // The length has to be taken before the shape is collapsed. Free blocks carry their whole length
  // in the first extent, which the joining below and allocate_new read directly.
  const int64_t length = e.length();
  e.status = block_status{static_cast<int32_t>(e.status) / 2};
  e.extents = {static_cast<int32_t>(length), 1, 1, 1, 1};
  // Each join moves an edge of the block and may bring it up against an entry already passed, so
  // the passes repeat until one joins nothing. Releasing 11-20 between free 1-10 and 21-25 ends
  // with one block of 25 from 1.
  for (bool joined = true; joined;) {
    joined = false;
    for (work_array_entry& other : d.entries) {
      // Starts are comparable within one kind only, since each space counts from 1 on its own.
      if (&other == &e || other.status != e.status) continue;
      if (other.start + other.extents[0] == e.start) {
        e.start = other.start;
      } else if (e.start + e.extents[0] != other.start) {
        continue;
      }
      e.extents[0] += other.extents[0];
      other = work_array_entry{};
      joined = true;
    }
  }
}

// Takes the first free block large enough in directory order, which need not be the lowest
// position. pos is set on success only.
int32_t allocate_new(work_array_directory& d, int32_t& pos, const extents5& ext, int64_t n,
                     std::string_view name, int32_t kind) {
  const block_status free = free_status_of_kind(kind);
  for (std::size_t k = 0; k < d.entries.size(); ++k) {
    work_array_entry& e = d.entries[k];
    if (e.status != free || e.extents[0] < n) continue;
    if (e.extents[0] > n) {
      // The entry for the remainder is secured before anything changes, so a full directory is
      // reported with the block still free. Taking 12 from a free 1-100 leaves 88 starting at 13.
      const int32_t rest = first_empty_entry(d);
      if (rest == 0) return directory_full;
      work_array_entry& r = d.entries[static_cast<std::size_t>(rest - 1)];
      r.status = free;
      r.start = e.start + static_cast<int32_t>(n);
      r.extents = {e.extents[0] - static_cast<int32_t>(n), 1, 1, 1, 1};
      r.code = 0;
    }
    e.status = in_use(free);
    e.extents = ext;
    e.code = kind;
    pos = e.start;
    insert_name(d, name, static_cast<int32_t>(k + 1));
    return 0;
  }
  return no_room_status(free);
}

}  // namespace

void reset_work_arrays(work_array_directory& d, int32_t real_length, int32_t integer_length) {
  d.entries.assign(max_work_arrays, work_array_entry{});
  d.names.clear();
  d.entries[0] = {block_status::free_real, 1, {real_length, 1, 1, 1, 1}, 0};
  d.entries[1] = {block_status::free_integer, 1, {integer_length, 1, 1, 1, 1}, 0};
  // The character block has length 0, so a request of character kind ends in no_character_room.
  d.entries[2] = {block_status::free_character, 1, {0, 1, 1, 1, 1}, 0};
}

int32_t allocate_work_array(work_array_directory& d, int32_t& pos, const extents5& ext, std::string_view name,
                            int32_t kind) {
  int64_t n = 1;
  for (const int32_t x : ext) n *= x;
  // The product alone is not enough: two negative extents such as -2 and -3 multiply to a positive
  // count.
  if (n < 1 || std::any_of(ext.begin(), ext.end(), [](int32_t x) { return x < 1; })) return empty_extent;
  if (n > INT32_MAX) return no_room_status(free_status_of_kind(kind));
  if (!is_blank(name)) {
    if (const int32_t entry = find_by_name(d, name); entry != 0) {
      work_array_entry& e = d.entries[static_cast<std::size_t>(entry - 1)];
      const int64_t old = e.length();
      // The block stays where it is with its contents and merely takes the new shape, so repeating
      // a request for a known name is harmless.
      if (n == old) {
        e.extents = ext;
        e.code = kind;
        pos = e.start;
        return 0;
      }
      if (n < old) {
        const int32_t tail = first_empty_entry(d);
        if (tail == 0) return directory_full;
        work_array_entry& t = d.entries[static_cast<std::size_t>(tail - 1)];
        // The tail is first entered as a block in use, because release_entry halves the status.
        // Cutting 100 elements at 1 down to 60 releases 40 from 61, joined with any free block
        // that follows.
        t.status = e.status;
        t.start = e.start + static_cast<int32_t>(n);
        t.extents = {static_cast<int32_t>(old - n), 1, 1, 1, 1};
        e.extents = ext;
        e.code = kind;
        pos = e.start;
        release_entry(d, tail);
        return 0;
      }
      // Larger: freed and allocated anew; a failure puts the directory back.
      const work_array_directory saved = d;
      // Released first so that the old space, together with its free neighbours, can serve the
      // larger request. No element is copied, so the contents do not follow to a new position;
      // grow_work_array is there for that.
      release_entry(d, entry);
      const int32_t status = allocate_new(d, pos, ext, n, name, kind);
      if (status != 0) d = saved;
      return status;
    }
  }
  return allocate_new(d, pos, ext, n, name, kind);
}

// info is both question and answer: mode 1 looks up the name, 2 the entry number, 3 the first used
// block with the code, 4 the signed position. The position returned is the plain start, without
// the sign for integers.
int32_t inquire_work_array(const work_array_directory& d, int mode, work_array_info& info) {
  int32_t entry = 0;
  switch (mode) {
    case 1: entry = find_by_name(d, info.name); break;
    case 2:
      if (info.entry >= 1 && info.entry <= max_work_arrays &&
          is_in_use(d.entries[static_cast<std::size_t>(info.entry - 1)].status)) {
        entry = info.entry;
      }
      break;
    case 3:
      for (std::size_t e = 0; e < d.entries.size() && entry == 0; ++e) {
        if (is_in_use(d.entries[e].status) && d.entries[e].code == info.code) entry = static_cast<int32_t>(e + 1);
      }
      break;
    case 4: entry = info.pos == 0 ? 0 : find_by_start(d, info.pos); break;
    default: break;
  }
  // The question is kept because info is cleared before the answer is filled in, and a failed
  // search by name still returns the padded name.
  const work_array_info key = info;
  info = work_array_info{};
  info.name = padded("");
  if (entry == 0) {
    if (mode == 1) info.name = padded(key.name);
    return 1;
  }
  const work_array_entry& e = d.entries[static_cast<std::size_t>(entry - 1)];
  for (const auto& [n, k] : d.names) {
    if (k == entry) info.name = n;
  }
  info.entry = entry;
  info.code = e.code;
  info.pos = e.start;
  info.extents = e.extents;
  return 0;
}

// The pointer leads into the directory, so a later allocation, release or reset can change what it
// describes.
const work_array_entry* find_work_array(const work_array_directory& d, std::string_view name) {
  const int32_t entry = find_by_name(d, name);
  return entry == 0 ? nullptr : &d.entries[static_cast<std::size_t>(entry - 1)];
}

int32_t grow_work_array(work_array_directory& d, int32_t& pos, const extents5& ext, std::string_view name,
                        int32_t kind, work_spaces ws) {
  const int32_t entry = is_blank(name) ? find_by_start(d, pos) : find_by_name(d, name);
  if (entry == 0) return 4;
  // Copied, not referenced: the start and shape are still needed for the element copy after the
  // directory has changed.
  const work_array_entry old = d.entries[static_cast<std::size_t>(entry - 1)];
  int64_t n = 1;
  for (const int32_t x : ext) n *= x;
  // The block is large enough, so it stays in place and its recorded extents are not changed.
  if (n <= old.length()) {
    pos = old.start;
    return 0;
  }
  int32_t new_pos = 0;
  // Old and new blocks exist side by side during the copy, so the space must have room for both.
  // On failure the old block is still there under its name.
  if (const int32_t status = allocate_work_array(d, new_pos, ext, "_GALLOC_TMP", kind); status != 0) return status;
  // Every element keeps its index: copied over the extents the shapes share.
  const extents5& o = old.extents;
  for (int32_t i5 = 0; i5 < std::min(o[4], ext[4]); ++i5)
    for (int32_t i4 = 0; i4 < std::min(o[3], ext[3]); ++i4)
      for (int32_t i3 = 0; i3 < std::min(o[2], ext[2]); ++i3)
        for (int32_t i2 = 0; i2 < std::min(o[1], ext[1]); ++i2)
          for (int32_t i1 = 0; i1 < std::min(o[0], ext[0]); ++i1) {
            // The first index runs fastest, and the offsets differ as soon as a leading extent
            // does. Growing 2 x 3 to 4 x 3 moves the element with zero-based indices (1, 2) from
            // offset 5 to offset 9.
            const int64_t from = i1 + int64_t{o[0]} * (i2 + int64_t{o[1]} * (i3 + int64_t{o[2]} * (i4 + int64_t{o[3]} * i5)));
            const int64_t to =
                i1 + int64_t{ext[0]} * (i2 + int64_t{ext[1]} * (i3 + int64_t{ext[2]} * (i4 + int64_t{ext[3]} * i5)));
            if (kind < 0) {
              ws.integers[static_cast<std::size_t>(new_pos - 1 + to)] = ws.integers[static_cast<std::size_t>(old.start - 1 + from)];
            } else {
              ws.reals[static_cast<std::size_t>(new_pos - 1 + to)] = ws.reals[static_cast<std::size_t>(old.start - 1 + from)];
            }
          }
  std::string kept_name;
  // The name must be read before release_entry, which removes it from the list. It then replaces
  // the temporary name; an unnamed block stays unnamed and is found by its new position.
  for (const auto& [nm, k] : d.names) {
    if (k == entry) kept_name = nm;
  }
  release_entry(d, entry);
  const int32_t tmp = find_by_name(d, "_GALLOC_TMP");
  remove_name_of_entry(d, tmp);
  insert_name(d, kept_name, tmp);
  pos = new_pos;
  return 0;
}

// A name takes precedence, and pos counts only when the name is blank, with the sign rule of
// find_by_start.
int32_t free_work_array(work_array_directory& d, std::string_view name, int32_t pos) {
  const int32_t entry = is_blank(name) ? find_by_start(d, pos) : find_by_name(d, name);
  if (entry == 0) return 1;
  release_entry(d, entry);
  return 0;
}

int32_t rename_work_array(work_array_directory& d, std::string_view old_name, std::string_view new_name) {
  const int32_t entry = find_by_name(d, old_name);
  if (entry == 0) return 1;
  remove_name_of_entry(d, entry);
  // Position, shape and contents stay as they are. A blank new name leaves the block unnamed.
  insert_name(d, new_name, entry);
  return 0;
}

std::span<int32_t> integer_array(const work_array_directory& d, work_spaces ws, std::string_view name) {
  const work_array_entry* e = find_work_array(d, name);
  // An unknown name and a block of another kind both give an empty span. ws must be the spaces
  // whose lengths were given to reset_work_arrays, as the range is not checked here.
  if (e == nullptr || e->status != block_status::integer_in_use) return {};
  return ws.integers.subspan(static_cast<std::size_t>(e->start - 1), static_cast<std::size_t>(e->length()));
}

std::span<float> real_array(const work_array_directory& d, work_spaces ws, std::string_view name) {
  const work_array_entry* e = find_work_array(d, name);
  if (e == nullptr || e->status != block_status::real_in_use) return {};
  return ws.reals.subspan(static_cast<std::size_t>(e->start - 1), static_cast<std::size_t>(e->length()));
}

}  // namespace hf::io::tasclib
