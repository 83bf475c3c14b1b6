// Helpers the routines of the grid database library share: the state tests,
// file opening and notices, the subgrid registry and the global index of a
// block's node.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/tasclib/tasclib.h"
#include "run/text/text_utilities.h"

namespace hf::io::tasclib {

// A label or file name without its trailing blanks, as the messages quote it.
inline std::string trimmed(std::string_view s) { return std::string(run::without_trailing_blanks(s)); }

// "0" to "9".
inline bool is_digit_char(char c) { return c >= '0' && c <= '9'; }

// WHAT "INIT", "DIMS" or "READ": true when the state holds; otherwise the
// explanation lines are set and false returned.
[[nodiscard]] bool check_library_state(tasclib& t, std::string_view what);

// " Writing GRD file to: NAME" and its three siblings (mode 'W' writes).
void report_grid_file_access(tasclib& t, char mode, std::string_view ftype, std::string_view fname);

// Inquiry and open of a file of the type (GRD, BCF, RSO) as a replacement
// of its target. Returns 0; 1 when the host knows no such type; 2 when the
// open failed (name then holds the file name).
[[nodiscard]] int open_library_file(tasclib& t, std::string_view ftype, int32_t& unit, int32_t& form,
                                    std::string& name);

// "Could not write file: NAME: REASON": why the last write to the open
// library file of the type (GRD, BCF, RSO) failed, as its unit keeps it.
[[nodiscard]] std::string write_failure_line(const tasclib& t, std::string_view ftype);

// A line on the library's message units (shown once).
void write_to_message_units(tasclib& t, std::string_view text);

// The subgrid registry. fetch: 0, or 1 when no entry has the label. store:
// 0, or 1 when the registry is full. Labels compare blank-padded.
[[nodiscard]] int GRDREG_fetch(const tasclib& t, std::string_view label, subgrid_record& record);
[[nodiscard]] int GRDREG_store(tasclib& t, std::string_view label, const subgrid_record& record);
void GRDREG_reset(tasclib& t);
// 0 and the label of registry entry ib; 1 when ib is outside 0 .. count.
[[nodiscard]] int get_subgrid_label(const tasclib& t, int32_t ib, std::string& label);
[[nodiscard]] int32_t registry_block_count(const tasclib& t);

// The global index (I, J, K) of a block's local node.
inline std::array<int32_t, 3> global_index(const subgrid_record& r, int32_t il, int32_t jl, int32_t kl) {
  std::array<int32_t, 3> g{};
  for (int d = 0; d < 3; ++d) {
    const int32_t* v = &r[static_cast<std::size_t>(5 * d)];
    g[static_cast<std::size_t>(d)] = v[1] + v[2] * il + v[3] * jl + v[4] * kl;
  }
  return g;
}

// The block's label and record (several blocks), or the global record for
// a single grid. 0, 1 when the label is missing, 2 when the record is.
[[nodiscard]] int block_record(const tasclib& t, int32_t iblk, std::string& label, subgrid_record& record);

}  // namespace hf::io::tasclib
