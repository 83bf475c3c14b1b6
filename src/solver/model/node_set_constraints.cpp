// mpc and rigid: the option tables, the readers and the records they append
// to ws_slot::constraint_records.
#include "solver/model/node_set_constraints.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::solver {
namespace {

constexpr std::string_view set_name_prompt = " node set name:";
constexpr int32_t chunk_start_marker = -1;

// The components of mpc, in their record order (words 3-8).
constexpr std::string_view boundary_components[] = {"dx", "dy", "dz", "rx", "ry", "rz"};

// One rigid option: its keyword, the first of the values it reads (from 1)
// and one prompt a value.
struct rigid_option {
  std::string_view keyword;
  int first_value;
  std::array<std::string_view, 3> prompts;  // "" after the last
};

constexpr rigid_option rigid_options[] = {
    {"cid", 1, {" Coord. sys. ID for data output:"}},
    {"com", 2, {" X-Center of mass:", " Y-Center of mass:", " Z-Center of mass:"}},
    {"trm", 5, {" Translational mass:"}},
    {"lcid", 6, {" Coord. sys. ID for inertia:"}},
    {"ixx", 7, {" XX-coord inertia tensor:"}},
    {"ixy", 8, {" XY-coord inertia tensor:"}},
    {"ixz", 9, {" XZ-coord inertia tensor:"}},
    {"iyy", 10, {" YY-coord inertia tensor:"}},
    {"iyz", 11, {" YZ-coord inertia tensor:"}},
    {"izz", 12, {" ZZ-coord inertia tensor:"}},
    {"trv", 13, {" x-coord. of trans. velocity:", " y-coord. of trans. velocity:", " z-coord. of trans. velocity:"}},
    {"rtv", 16, {" x-coord. of rotational veloc.:", " y-coord. of rotational veloc.:", " z-coord. of rotational veloc.:"}},
    {"rgm", 19, {" Rigid body material:"}},
};

// The set of the name (created when missing) and room for words more words
// at the end of the records: the new record, zeroed, or an empty span when
// the work space ran out (reported).
std::span<int32_t> append_constraint_record(run::run_context& rc, find_or_add_node_set_fn find_or_add_set,
                                            const std::string& name, int32_t words, int32_t& set) {
  int32_t first_cell = 0;
  if (find_or_add_set == nullptr || !find_or_add_set(rc.ws, name, set, first_cell)) return {};
  const int64_t start = rc.ws.get_ws_array_length(run::ws_slot::constraint_records);
  if (start + words > run::max_work_space_words ||
      !rc.ws.resize_ws_array(run::ws_slot::constraint_records, start + words)) {
    return {};
  }
  const std::span<int32_t> record =
      rc.ws.array(run::ws_slot::constraint_records).subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(words));
  std::fill(record.begin(), record.end(), 0);
  return record;
}

void store_word(std::span<int32_t> record, int word, int32_t value) { record[static_cast<std::size_t>(word - 1)] = value; }

}  // namespace

void define_node_set_constraint(run::run_context& rc, find_or_add_node_set_fn find_or_add_set) {
  run::command_io& io = rc.io;
  std::string name;
  if (run::read_keyword(io, set_name_prompt, name) != 0) return;
  std::array<int32_t, std::size(boundary_components)> held{};
  for (;;) {
    std::string keyword;
    if (run::read_keyword(io, " constraint option or ; :", keyword) != 0) return;
    if (run::keyword_is(keyword, ";")) break;
    std::size_t c = 0;
    while (c < held.size() && !run::keyword_is(keyword, boundary_components[c])) ++c;
    if (c == held.size()) {
      run::report_input_error(io, " error - illegal boundary constraint option");
      return;
    }
    held[c] = 1;
  }
  int32_t set = 0;
  const std::span<int32_t> record = append_constraint_record(rc, find_or_add_set, name, boundary_constraint_words, set);
  if (record.empty()) return;
  store_word(record, 1, boundary_constraint_code);
  store_word(record, 2, set);
  for (std::size_t c = 0; c < held.size(); ++c) store_word(record, 3 + static_cast<int>(c), held[c]);
}

void define_rigid_body_constraint(run::run_context& rc, find_or_add_node_set_fn find_or_add_set) {
  run::command_io& io = rc.io;
  std::array<float, rigid_body_value_count> values{};
  std::string name;
  if (run::read_keyword(io, set_name_prompt, name) != 0) return;
  for (;;) {
    std::string keyword;
    if (run::read_keyword(io, " rigid option or ; :", keyword) != 0) return;
    if (run::keyword_is(keyword, ";")) break;
    const rigid_option* o = nullptr;
    for (const rigid_option& row : rigid_options) {
      if (run::keyword_is(keyword, row.keyword)) o = &row;
    }
    if (o == nullptr) {
      run::report_input_error(io, " error - illegal rigid constraint option");
      return;
    }
    for (std::size_t p = 0; p < o->prompts.size() && !o->prompts[p].empty(); ++p) {
      float& value = values[static_cast<std::size_t>(o->first_value - 1) + p];
      if (!run::read_real_value(io, o->prompts[p], value)) return;
    }
  }
  int32_t set = 0;
  const std::span<int32_t> record = append_constraint_record(rc, find_or_add_set, name, rigid_body_constraint_words, set);
  if (record.empty()) return;
  store_word(record, 1, rigid_body_constraint_code);
  store_word(record, 2, set);
  // Values 1-8 fill the first chunk from word 3, 9-17 the second and 18-26
  // the third, each after its start marker.
  for (int v = 1; v <= rigid_body_value_count; ++v) {
    const int word = v <= 8 ? v + 2 : (v <= 17 ? v + 3 : v + 4);
    store_word(record, word, std::bit_cast<int32_t>(values[static_cast<std::size_t>(v - 1)]));
  }
  store_word(record, constraint_chunk_words + 1, chunk_start_marker);
  store_word(record, 2 * constraint_chunk_words + 1, chunk_start_marker);
}

}  // namespace hf::solver
