// The grid database library of the TASCflow writer: one library instance
// (its state, parameters, named work arrays and subgrid registry) and its
// entry points, whose upper-case names are those of the library's routine
// table. Every entry point returns its status in ierr (0 success, else
// 10000 x section + 100 x routine + n) and reports its own failure through
// TGPERR before it returns, so a caller only tests ierr.
//
// Files: the GRD file (grid, regions, interfaces), the BCF file (blocked-off
// cells) and the RSO file (restart header). Each is written as a replacement
// of its target: a new file beside it, renamed into place when closed whole;
// discard_tasclib_files drops the new files instead.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/tasclib/parameter_table.h"
#include "io/tasclib/work_arrays.h"
#include "run/command_io.h"

namespace hf::io::tasclib {

inline constexpr int32_t initialised_marker = 6784323;
inline constexpr int32_t max_subgrids = 1000;  // MXGRID
inline constexpr int max_message_lines = 4;
inline constexpr std::size_t label_length = 40;

// subgrid_record: 15 words, a group of five per global direction I, J, K.
//   WORD IN GROUP  CONTENT
//    1             nodes of the block in this direction
//    2             offset of the global index
//   3-5            coefficients of the local IL, JL, KL
// global(d) = offset(d) + c1(d) IL + c2(d) JL + c3(d) KL.
using subgrid_record = std::array<int32_t, 15>;

struct registry_entry {
  std::string label;  // 40 characters, blank-padded; blank for the global grid (entry 0)
  subgrid_record record{};
};

struct dimension_entry {
  std::string label;
  std::array<int32_t, 3> extents{};
  bool given = false;
};

struct library_file {
  bool open = false;
  int32_t unit = 0;
  int32_t form = 1;  // 1 formatted, otherwise unformatted
};

struct tasclib {
  explicit tasclib(run::command_io& io_) : io(&io_) {}

  run::command_io* io;
  int32_t marker = 0;
  int32_t subgrid_count = -1;  // -1 none announced, 0 single grid without TWNGBL
  bool dimensions_complete = false;
  bool read_complete = false;
  std::array<int32_t, 2> further_flags{};
  library_file grd, rso;
  int32_t message_unit = 6;
  int32_t second_message_unit = -1;
  int32_t interface_count = 0;
  std::string grd_name, bcf_name, rso_name;
  std::array<std::string, max_message_lines> message_lines{};
  int message_line_count = 0;
  bool routine_names_filled = false;
  std::array<std::array<int32_t, 100>, 2> switch_tables{};
  int32_t real_length = 0, integer_length = 0, option = 0;

  parameter_table parameters;
  work_array_directory arrays;
  work_spaces ws;

  std::vector<registry_entry> registry;  // entries 0 .. count
  std::vector<dimension_entry> dimensions;  // block b at [b - 1]
  int32_t blocks_dimensioned = 0;

  int32_t grd_unit_kept = 0;
  int32_t bcf_unit_kept = 0;
  bool bcf_open = false;
};

// Explanation lines of the next report; returns code (the caller's ierr).
int32_t set_failure(tasclib& t, int32_t code, std::initializer_list<std::string> lines);

// Library as a whole.
void TGINIT(tasclib& t, work_spaces ws, int32_t nopt, int32_t& ierr);
void TGFILE(tasclib& t, std::string_view ftype, std::string_view fname, std::string_view fform, int32_t& ierr);
void TGCLOS(tasclib& t, int32_t& ierr);
void TGPERR(tasclib& t, int32_t icode, int32_t ierr);
// Closes the open GRD, RSO and BCF units removing their new files; the
// targets keep what they held.
void discard_tasclib_files(tasclib& t);
// Closes the GRD and BCF units of a writing pass and puts the two files in
// place together (run::unit_files::rename_pair_into_place): both synced
// while unnamed, then named, closed and renamed one right after the other,
// the GRD first, with the ending signals held, so that a signal or a failed
// close leaves both old or both new. False when either could not be
// (reported with its reason, the new files not in place removed).
[[nodiscard]] bool close_grid_pair(tasclib& t);

// The unit kept for the file type; value >= 0 stores it first.
int32_t grd_file_unit(tasclib& t, int32_t value);
int32_t bcf_file_unit(tasclib& t, int32_t value);

// Subgrids and dimensions.
void TWNGBL(tasclib& t, int32_t ngbl, int32_t& ierr);
void TWGDIM(tasclib& t, int32_t ni, int32_t nj, int32_t nk, std::string_view label, int32_t iblk, int32_t& ierr);
void TRGDIM(tasclib& t, int32_t& ni, int32_t& nj, int32_t& nk, std::string& label, int32_t iblk, int32_t& ierr);

// Field output.
void TWSSCL(tasclib& t, std::string_view vname, std::span<const float> a, int32_t iblk, int32_t& ierr);
void TWSCAL(tasclib& t, std::string_view vname, std::span<const float> a, int32_t& ierr);

// Blocked-off cells: one flag (0 or 1) per index position, i fastest.
void TWBLOF(tasclib& t, std::span<const int32_t> ibo, int32_t iblk, int32_t& ierr);

// Interfaces: face limits (i1, i2, j1, j2, k1, k2) in blocks n1 and n2.
using face_limits = std::array<int32_t, 6>;
void allocate_interface_arrays(tasclib& t, int32_t np, int32_t nn, int32_t nc, int32_t& ierr);
void TWINT1(tasclib& t, const face_limits& first, int32_t n1, const face_limits& second, int32_t n2, int32_t& ierr);
void TWINTF(tasclib& t, int32_t& ierr);

// Regions: nsub subregions of 7 words (i1, i2, j1, j2, k1, k2, block) in lim.
void TWREGN(tasclib& t, std::string_view label, std::span<const int32_t> lim, int32_t nsub, int32_t& ierr);

}  // namespace hf::io::tasclib
