// Beam part commands: the " beam option:" loop that reads the points, beam
// sets, sliding interface and joint nodes of a beam part.
#include <string>
#include <string_view>

#include "part/beams/beam_part.h"
#include "run/input/keyword_reader.h"
#include "run/input/keyword_rows.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/utilities/bit_fields.h"
#include "run/work_space/material_records.h"

namespace hf::part {
namespace beam_commands_detail {

// Reads the commands of a beam part into its point, set, joint and sliding-interface data. The
// main loop clears that data, then sends each keyword to a small reader, which builds its entry
// locally and appends it only once complete; the sliding interface is instead filled in place.
// Tables tie the point, constraint and slide keywords to their prompts and targets. When input
// ends, a reader simply returns and the loop's own test finishes the part.
constexpr std::string_view too_complicated = " error - beam part is too complicated";
// The text the set's point checks share with the constraint flags.
constexpr std::string_view illegal_flag = " error - illegal displacement or rotation flag";

// A point keyword: its kind and the prompts of its three coordinates.
struct point_row {
  std::string_view keyword;
  beam_point_kind kind;
  // In the order of beam_point::xyz: the prompt at index c fills coordinate c.
  std::array<std::string_view, 3> prompts;
};
constexpr point_row point_rows[] = {
    {"rt", beam_point_kind::cartesian, {" x-coordinate:", " y-coordinate:", " z-coordinate:"}},
    {"cy", beam_point_kind::cylindrical, {" radial coordinate:", " angular coordinate:", " z-coordinate:"}},
    {"sp", beam_point_kind::spherical,
     {" radial coordinate:", " first angular coordinate:", " second angular coordinate:"}},
};

// The constraint options of a point: the flag each sets (x, y, z
// displacement, x, y, z rotation) and its prompt.
struct flag_row {
  std::string_view keyword;
  // Position in the six-element array that read_point hands to pack_dof_code.
  std::size_t flag;
  std::string_view prompt;
};
constexpr flag_row flag_rows[] = {
    {"dx", 0, " 0 or 1 x-displacement flag:"}, {"dy", 1, " 0 or 1 y-displacement flag:"},
    {"dz", 2, " 0 or 1 z-displacement flag:"}, {"rx", 3, " 0 or 1 x-rotation flag:"},
    {"ry", 4, " 0 or 1 y-rotation flag:"},     {"rz", 5, " 0 or 1 z-rotation flag:"},
};

// The sliding-interface options and the real each sets.
struct slide_row {
  std::string_view keyword;
  // A pointer to member, so one loop can fill whichever real the keyword names.
  float beam_part_slide::*value;
  std::string_view prompt;
};
constexpr slide_row slide_rows[] = {
    {"ffn", &beam_part_slide::normal_failure_force, " normal force at failure:"},
    {"ffs", &beam_part_slide::shear_failure_force, " shear force at failure:"},
    {"enf", &beam_part_slide::normal_force_exponent, " exponent for normal force:"},
    {"esf", &beam_part_slide::shear_force_exponent, " exponent for shear force:"},
};

// Gives the first matching row, or null when the keyword is not in the table. The pointer refers
// to the table itself and stays valid because the tables are constants of namespace scope.
template <typename Row, std::size_t N>
const Row* find_row(const Row (&rows)[N], const std::string& keyword) {
  for (const Row& r : rows) {
    if (run::keyword_is(keyword, r.keyword)) return &r;
  }
  return nullptr;
}

// The number reader delivers a real and an integer form together; this wrapper and the next each
// drop the one not wanted. False means that no number was obtained, and the callers then give up
// their command.
bool read_integer(run::command_io& io, std::string_view prompt, int32_t& value) {
  float real = 0.0f;
  return run::read_number(io, prompt, real, value) == 0;
}
bool read_real(run::command_io& io, std::string_view prompt, float& value) {
  int32_t integer = 0;
  return run::read_number(io, prompt, value, integer) == 0;
}

// rt | cy | sp  three coordinates, then constraint options up to ";". The
// point is counted only at the ";".
void read_point(run::command_io& io, const point_row& row, beam_part_data& data) {
  beam_point p;
  p.kind = row.kind;
  for (std::size_t c = 0; c < 3; ++c) {
    if (!read_real(io, row.prompts[c], p.xyz[c])) return;
  }
  // All six start at 0, so an option that is not typed leaves its flag at 0.
  std::array<int32_t, 6> flags{};
  for (;;) {
    if (io.run_ended) return;
    std::string keyword;
    if (run::read_keyword(io, " boundary constraint option or ; :", keyword) != 0) return;
    if (run::keyword_is(keyword, ";")) break;
    const flag_row* f = find_row(flag_rows, keyword);
    if (f == nullptr) {
      // An unknown option is reported but does not cost the point: the loop asks again, and the
      // coordinates read so far are kept.
      run::report_input_error(io, " error - illegal boundary constraint option");
      continue;
    }
    int32_t value = 0;
    // Input that stops here drops the whole point, since nothing is stored before the ";".
    if (!read_integer(io, f->prompt, value)) return;
    // A refused value leaves the flag as it was.
    if (value != 0 && value != 1) {
      run::report_input_error(io, illegal_flag);
      continue;
    }
    flags[f->flag] = value;
  }
  p.code = run::pack_dof_code(flags);
  data.points.push_back(p);
}

// bm  first last elements material section normal
void read_beam_set(run::command_io& io, beam_part_data& data) {
  beam_set s;
  // Fails in two ways: silently when no number came, and with a message when the number is 0 or
  // negative.
  const auto positive = [&](std::string_view prompt, int32_t& word) {
    if (!read_integer(io, prompt, word)) return false;
    if (word > 0) return true;
    run::report_input_error(io, illegal_flag);
    return false;
  };
  // The short-circuit operators fix the order of the prompts and stop at the first failure. Only
  // the lower limit of the point numbers is checked here, as a set may be typed before its points;
  // the element count is taken as it stands.
  if (!positive(" first local beam node number:", s.first) || !positive(" last local node number:", s.last) ||
      !read_integer(io, " number of elements:", s.elements) || !read_integer(io, " material number:", s.material)) {
    return;
  }
  // Checked before the section is asked for, so a bad material ends the command at once. 0 passes,
  // and marks a set that makes nothing.
  if (s.material < 0 || s.material > run::max_material_number) {
    run::report_input_error(io, " error - illegal material number");
    return;
  }
  if (!read_integer(io, " section property number:", s.section) || !positive(" normal node number:", s.normal)) {
    return;
  }
  data.sets.push_back(s);
}

// si  interface  options  ;
// False when the input ended at the interface number: the options end.
bool read_slide(run::command_io& io, beam_part_slide& slide) {
  if (!read_integer(io, " sliding interface #:", slide.interface)) return false;
  for (;;) {
    if (io.run_ended) return true;
    std::string keyword;
    if (run::read_keyword(io, " sliding interface option:", keyword) != 0) return true;
    if (run::keyword_is(keyword, ";")) return true;
    const slide_row* r = find_row(slide_rows, keyword);
    if (r == nullptr) {
      run::report_input_error(io, " error - illegal sliding interface option");
      // Unlike a point's constraint loop, an unknown option ends this command; true lets the main
      // loop carry on with the next keyword.
      return true;
    }
    if (!read_real(io, r->prompt, slide.*(r->value))) return true;
  }
}

// jt  definition local-node point increment
void read_joint(run::command_io& io, beam_part_data& data) {
  beam_joint_entry j;
  // The chained reads keep the prompt order, and the entry is stored only when all four numbers
  // arrived. None of them is range-checked here.
  if (read_integer(io, " joint definition number:", j.definition) &&
      read_integer(io, " joint local node number:", j.local_node) &&
      read_integer(io, " beam node number:", j.point) && read_integer(io, " joint increment:", j.increment)) {
    data.joints.push_back(j);
  }
}

}  // namespace beam_commands_detail

part_coordinate_kind beam_part_system(const std::string& keyword) {
  if (run::keyword_is(keyword, "cbeam")) return part_coordinate_kind::cylindrical;
  if (run::keyword_is(keyword, "sbeam")) return part_coordinate_kind::spherical;
  // Any keyword other than the two above gives the Cartesian system, not just "beam".
  return part_coordinate_kind::cartesian;
}

beam_part_status read_beam_part_options(run::run_context& rc, part_option_words& options,
                                        const transformation_services& services, beam_part_data& data) {
  using namespace beam_commands_detail;
  run::command_io& io = rc.io;
  // The data is reused from part to part, so lists and slide values must be reset before the first
  // command. After "abort" it holds whatever had been read until then.
  data.points.clear();
  data.sets.clear();
  data.joints.clear();
  data.slide = beam_part_slide{};
  for (;;) {
    // Tested on each pass because the readers return without saying that input ended.
    if (io.run_ended) return beam_part_status::read;
    std::string keyword;
    if (run::read_keyword(io, " beam option:", keyword) != 0) return beam_part_status::read;
    if (run::keyword_is(keyword, "abort")) return beam_part_status::aborted;
    if (run::keyword_is(keyword, "endpart")) return beam_part_status::read;
    // A stray ";" between commands is skipped instead of being reported.
    if (run::keyword_is(keyword, ";")) continue;
    if (const point_row* row = find_row(point_rows, keyword)) {
      // The limit is tested before any prompt: with 1000 points stored, the next point keyword is
      // refused without its coordinates being read.
      if (static_cast<int32_t>(data.points.size()) >= max_beam_points) {
        run::report_input_error(io, too_complicated);
      } else {
        read_point(io, *row, data);
      }
    } else if (run::keyword_is(keyword, "bm")) {
      if (static_cast<int32_t>(data.sets.size()) >= max_beam_sets) {
        run::report_input_error(io, too_complicated);
      } else {
        read_beam_set(io, data);
      }
    } else if (run::keyword_is(keyword, "si")) {
      // A missing interface number ends the option loop as a normal finish, not as an abort.
      if (!read_slide(io, data.slide)) return beam_part_status::read;
    } else if (run::keyword_is(keyword, "jt")) {
      if (static_cast<int32_t>(data.joints.size()) >= max_beam_joints) {
        run::report_input_error(io, too_complicated);
      } else {
        read_joint(io, data);
      }
    } else if (read_part_option(rc, options, services, keyword) == part_option_status::not_an_option) {
      run::report_input_error(io, " error - illegal beam command");
    }
  }
}

}  // namespace hf::part
