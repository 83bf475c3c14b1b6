// Named work arrays of the grid database library: a directory of blocks in
// the caller's REAL and INTEGER work spaces, allocated first fit, grown by
// copying, freed with their free neighbours joined, found by name, entry,
// code or start.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hf::io::tasclib {

inline constexpr int32_t max_work_arrays = 4000;  // MXPART

// Status of a directory entry: a free block of its kind, the kind in use, or empty.
enum class block_status : int32_t {
  empty = 0,
  free_real = 1,
  free_integer = -1,
  free_character = 101,
  real_in_use = 2,
  integer_in_use = -2,
  character_in_use = 102,
};

struct work_array_entry {
  block_status status = block_status::empty;
  int32_t start = 1;                  // first position, from 1
  std::array<int32_t, 5> extents{1, 1, 1, 1, 1};  // a free block: its length in extent 1
  int32_t code = 0;                   // the allocation's KIND

  int64_t length() const {
    return int64_t{extents[0]} * extents[1] * extents[2] * extents[3] * extents[4];
  }
};

// KIND at allocation: -101 CHARACTER, other negatives INTEGER, 0 and up REAL.
inline constexpr int32_t character_kind = -101;
inline constexpr int32_t integer_list_kind = -2;

// Allocation and growth statuses.
inline constexpr int32_t no_real_room = 1;
inline constexpr int32_t no_integer_room = 2;
inline constexpr int32_t directory_full = 3;
inline constexpr int32_t no_character_room = 4;
inline constexpr int32_t empty_extent = 7;

struct work_array_directory {
  std::vector<work_array_entry> entries;  // max_work_arrays entries, entry n at [n - 1]
  // Names of the arrays in use, sorted, with their entry numbers.
  std::vector<std::pair<std::string, int32_t>> names;
};

struct work_spaces {
  std::span<float> reals;
  std::span<int32_t> integers;
};

using extents5 = std::array<int32_t, 5>;

// One free block per kind covering its work space (character length 0).
void reset_work_arrays(work_array_directory& d, int32_t real_length, int32_t integer_length);

// pos: the first position (from 1). Returns 0 or a status above.
[[nodiscard]] int32_t allocate_work_array(work_array_directory& d, int32_t& pos, const extents5& ext,
                                          std::string_view name, int32_t kind);

struct work_array_info {
  std::string name;  // blank-padded to 20
  int32_t entry = 0;
  int32_t code = 0;
  int32_t pos = 0;   // negative for an INTEGER array in mode 4
  extents5 extents{1, 1, 1, 1, 1};
};
// mode 1 by name, 2 by entry, 3 by code, 4 by start (positive REAL, negative
// INTEGER). Returns 0, or 1 when nothing is found.
[[nodiscard]] int32_t inquire_work_array(const work_array_directory& d, int mode, work_array_info& info);
// The array in use of that name, or nullptr.
const work_array_entry* find_work_array(const work_array_directory& d, std::string_view name);

// Makes the array (by name, or blank name: the one starting at pos) at least
// as long as the extents, keeping every element at its index; 4 when no such
// array, else 0 or the allocation's status (the old array kept).
[[nodiscard]] int32_t grow_work_array(work_array_directory& d, int32_t& pos, const extents5& ext,
                                      std::string_view name, int32_t kind, work_spaces ws);
// 0, or 1 when there is no such array.
[[nodiscard]] int32_t free_work_array(work_array_directory& d, std::string_view name, int32_t pos);
// 0, or 1 when old is not in use.
[[nodiscard]] int32_t rename_work_array(work_array_directory& d, std::string_view old_name, std::string_view new_name);

// The words of an array in use (empty when it is not).
std::span<int32_t> integer_array(const work_array_directory& d, work_spaces ws, std::string_view name);
std::span<float> real_array(const work_array_directory& d, work_spaces ws, std::string_view name);

}  // namespace hf::io::tasclib
