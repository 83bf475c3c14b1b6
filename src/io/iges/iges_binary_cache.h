// Binary IGES cache: files of prepared surface and curve data stored under
// the iges_entity_key of the entity they came from. Records are framed in
// segments of at most 1024 bytes (a length word with bit 31 set on every
// segment after the first, the bytes, the length word again); all numbers
// 32-bit little-endian. The file is the header record, then for each entity a
// position, a key and a data record, and an end record holding 0.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/run_context.h"

namespace hf::io {

inline constexpr std::string_view iges_cache_header =
    " HEXFORGE IGES binary file v. 1.0.2 by Quorvel Numerical Solution, Inc. ";
inline constexpr std::size_t iges_cache_segment_bytes = 1024;
inline constexpr int max_iges_cache_files = 10;
inline constexpr int iges_cache_index_words = 4;

// One framed record of 32-bit words to a sequential unit; the unit's status
// of the first write that failed, or io_ok.
[[nodiscard]] int write_iges_cache_record(run::unit_files& units, int32_t unit, std::span<const std::byte> bytes);
// One record into bytes; 0 success, -1 end of file, 1 a read error or a bad
// frame.
[[nodiscard]] int read_iges_cache_record(std::FILE* f, std::vector<std::byte>& bytes);

struct iges_cache_state {
  // Reading.
  std::array<std::string, max_iges_cache_files> names;
  int name_count = 0;
  int open_number = 0;        // 1..10, 0 none
  std::FILE* input = nullptr;
  std::string input_copy;     // temporary store copy to delete; empty for a user's file
  int32_t position = 1;       // running position of the open cache
  int32_t entry_count = 0;
  int32_t last_search = 0;    // entry where the last search stopped (0-based)
  // Writing, on unit iges_cache_output: a replacement of the named file,
  // which takes its place only when the cache is complete.
  bool writing = false;
  bool write_failed = false;  // a write failed: the rest is not written, the close drops the file
  std::string output_name;
  int32_t output_position = 1;

  iges_cache_state() = default;
  iges_cache_state(const iges_cache_state&) = delete;
  iges_cache_state& operator=(const iges_cache_state&) = delete;
  ~iges_cache_state();
};

// The writer: create (refused for a file the run reads, such as the IGES
// file of the model or the command file), entities, close. A write error
// is reported and the writing goes on without effect; the close then drops
// the cut file, leaving any old file of that name whole, and counts an
// error.
[[nodiscard]] int create_iges_cache_file(run::command_io& io, iges_cache_state& c, std::string_view name);
[[nodiscard]] int write_iges_cache_entity(run::command_io& io, iges_cache_state& c, int32_t key,
                                          std::span<const int32_t> data);
[[nodiscard]] int close_iges_cache_file(run::command_io& io, iges_cache_state& c);
[[nodiscard]] int open_iges_cache_file(run::run_context& run, iges_cache_state& c, std::string_view name);
// Entry (0-based) of the key in the index, -1 when absent; n its data words.
int32_t find_cached_iges_record(run::run_context& run, iges_cache_state& c, int32_t key, int32_t& n);
// Reads one entity's data; 0 success, 1 absent or failed.
[[nodiscard]] int read_iges_cache_entity(run::run_context& run, iges_cache_state& c, int32_t key,
                                         std::vector<int32_t>& data);
// Closes the open cache and forgets names and index (the end of a run).
void reset_iges_cache_reading(iges_cache_state& c);

}  // namespace hf::io
