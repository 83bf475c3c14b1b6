// The block being built from one IGES parameter record: word access at the
// next free parameter word, room, and counted reads of the record's values
// that stop at its record delimiter.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "io/iges/iges_file_reader.h"
#include "io/iges/iges_table_room.h"

namespace hf::io {

class iges_record_reader {
 public:
  iges_record_reader(run::run_context& run, iges_reader_state& st, iges_scanner& sc)
      : run_(run), st_(st), sc_(sc) {}

  bool ended = false;

  // False once the file failed or the run ended: the reader stops.
  bool ok() const { return !sc_.failed && !sc_.stopped(); }
  int32_t& word(int32_t w) { return run_.ws.word(block_word_index(st_, w)); }
  void set_double(int32_t w, double d);
  double get_double(int32_t w);
  void clear(int32_t first, int32_t last);
  // Room for the block's n words; a negative count, a block larger than the
  // rest of the file can fill, or one the work space cannot hold fails the
  // file with its message, before anything is claimed.
  bool room(int64_t n);
  // Reads up to out.size() values; returns the number not read.
  int read(iges_number_kind kind, std::span<double> out, bool keep = false);
  // Reads n integers into words w..w+n-1; returns the number not read.
  int read_integers(int32_t w, int32_t n, bool null_to_minus_one = false);
  int read_doubles(int32_t w, int32_t n);
  int read_singles(int32_t w, int32_t n);  // single reals stored in their bits
  int drop_singles(int64_t n);
  bool read_string();
  // Message 15 (an input error; the file is not failed).
  void premature();
  // Identity transformation in words 4-27 and, for a class, its next serial.
  void write_head(int32_t* serial);

  run::run_context& run() { return run_; }
  iges_reader_state& state() { return st_; }
  iges_scanner& scanner() { return sc_; }

 private:
  run::run_context& run_;
  iges_reader_state& st_;
  iges_scanner& sc_;
};

// The structure, finite-element and instance entities (132-138, 308, 320,
// 402 groups, 408, 412); false when the type and form have no layout.
bool read_iges_structure_record(iges_record_reader& r, int32_t type, int32_t form);

// Whether the rest of the file can fill a block of n words: a block takes at
// most four words for each value its record gives (a point of two values of
// a planar copious data curve takes eight) beyond its fixed words. A count
// that asks for more is one the file does not bear out. Blocks within one
// step of the table's growth are not asked about.
inline constexpr int64_t iges_block_words_per_value = 4;
inline constexpr int64_t iges_block_fixed_words = 64;
inline bool file_bears_block(const iges_scanner& sc, int64_t n) {
  return n <= iges_parameter_growth ||
         n <= iges_block_words_per_value * sc.values_left() + iges_block_fixed_words;
}
// The same for a count of n values.
inline bool file_bears_values(const iges_scanner& sc, int64_t n) {
  return n <= iges_parameter_growth || n <= sc.values_left();
}
inline constexpr std::string_view iges_count_beyond_file =
    " error - IGES parameter record count exceeds the data in the file";

// A block length from counts read in the file: L words rounded up to even,
// -1 when negative or beyond what a block may hold.
int64_t checked_block_length(int64_t words);

}  // namespace hf::io
