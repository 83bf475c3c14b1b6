// Boundary planes: the reader of plan, which stages a whole plane before it
// stores it, the option rows of stone walls, and the plinfo listing.
#include "solver/model/boundary_planes.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::solver {
namespace {
namespace planes {

// Normals whose squared length is not above this are refused.
constexpr double min_squared_normal_length = 3.16e-18;

// A stone wall option: its prompts read reals into words first, first + 1,
// ...; stick sets its word to 1.0 without a prompt.
struct stone_wall_option {
  std::string_view keyword;
  // Counted from 1 like the word table of the plane record, so 1 comes off before it is used as an
  // index.
  int first_word;
  // Five is the length of the longest row, limit. A longer row needs more room here and in the
  // local values array of read_stone_wall_options.
  std::array<std::string_view, 5> prompts;
  // Number of prompts in use, and so of consecutive words written. 0 marks a flag option, which
  // sets its word to 1.0.
  int count;
};

// The prompts of a row follow the order of the words they fill: limit starts at word 9, so x-head
// goes to 9 and y length to 13. disp has no row because it reads an integer, not reals.
constexpr stone_wall_option stone_wall_options[] = {
    {"stick", 14, {}, 0},
    {"move", 7, {" stonewall mass:", " stonewall velocity:"}, 2},
    {"limit", 9, {" x-head:", " y-head:", " z-head:", " x length:", " y length:"}, 5},
    {"pen", 15, {" penalty stiffness scale factor:"}, 1},
};
constexpr int displacement_curve_word = 16;  // disp: a curve number, kept as a real
// Both ends are inclusive. The cleared range stops before stick (14), pen (15) and disp (16),
// which is why those carry over when a plane is defined again.
constexpr int first_cleared_word = 7;
constexpr int last_cleared_word = 13;

// A listed type and its 27-character name.
struct listed_type {
  std::string_view keyword;
  std::string_view name;
};

// The names are padded to one width. asym has no row, and that absence is what keeps such planes
// out of the listing.
constexpr listed_type listed_types[] = {
    {"symm", "symmetry plane             "},
    {"ston", "stone wall                 "},
    {"syf", "symmetry plane with failure"},
};

// The values before a failed read have already been overwritten, so callers pass local arrays.
// values must be at least as long as prompts.
bool read_reals(run::command_io& io, std::span<const std::string_view> prompts, std::span<float> values) {
  for (std::size_t k = 0; k < prompts.size(); ++k) {
    if (!run::read_real_value(io, prompts[k], values[k])) return false;
  }
  return true;
}

// The axis of a symmetry plane from its normal as typed.
plane_axis axis_of(const std::array<float, 3>& n) {
  // The tests are for exact zero, so (0, 0, -2) gives z whatever its sign, while (1e-6, 0, 1) is
  // general. A zero vector would also give z here, but define_plane refuses it before this call.
  if (n[0] == 0.0f && n[1] == 0.0f) return plane_axis::z;
  if (n[0] == 0.0f && n[2] == 0.0f) return plane_axis::y;
  if (n[1] == 0.0f && n[2] == 0.0f) return plane_axis::x;
  return plane_axis::general;
}

// Symmetry options up to ";"; false when the plane must not be stored.
bool read_symmetry_options(run::command_io& io, plane_axis& axis) {
  for (;;) {
    std::string keyword;
    if (run::read_keyword(io, " symmetry option:", keyword) != 0) return false;
    if (run::keyword_is(keyword, ";")) return true;
    if (!run::keyword_is(keyword, "vector")) {
      run::report_input_error(io, " error - illegal symmetry plane option");
      return false;
    }
    // Replaces the axis that define_plane derived from the normal. Giving the option twice has no
    // further effect.
    axis = plane_axis::vector;
  }
}

// Stone wall options up to ";" into the staged words; false when the plane
// must not be stored.
bool read_stone_wall_options(run::command_io& io, std::array<float, boundary_plane_words>& words) {
  // Options may come in any order and may repeat, the later values replacing the earlier. The
  // words belong to the staged plane, so returning false after some options were taken still
  // leaves the table as it was.
  for (;;) {
    std::string keyword;
    if (run::read_keyword(io, " stonewall option:", keyword) != 0) return false;
    if (run::keyword_is(keyword, ";")) return true;
    // Tested ahead of the table search, which would otherwise report disp as illegal.
    if (run::keyword_is(keyword, "disp")) {
      int32_t curve = 0;
      if (!run::read_integer_value(io, " displacement load curve:", curve)) return false;
      words[displacement_curve_word - 1] = static_cast<float>(curve);
      continue;
    }
    const auto row = std::find_if(std::begin(stone_wall_options), std::end(stone_wall_options),
                                  [&](const stone_wall_option& o) { return run::keyword_is(keyword, o.keyword); });
    if (row == std::end(stone_wall_options)) {
      run::report_input_error(io, " error - illegal stone wall option");
      return false;
    }
    // The span runs from the first word of the option to the end of the record. For limit,
    // first_word 9 gives index 8, and five values fill indices 8 to 12.
    const std::span<float> target = std::span(words).subspan(static_cast<std::size_t>(row->first_word - 1));
    if (row->count == 0) {
      target[0] = 1.0f;
      continue;
    }
    std::array<float, 5> values{};
    const auto n = static_cast<std::size_t>(row->count);
    if (!read_reals(io, std::span(row->prompts).first(n), std::span(values).first(n))) return false;
    std::copy_n(values.begin(), n, target.begin());
  }
}

}  // namespace planes
}  // namespace

void define_plane(run::run_context& rc, boundary_plane_table& table) {
  using namespace planes;
  run::command_io& io = rc.io;
  int32_t p = 0;
  if (!run::read_integer_value(io, " boundary plane number:", p)) return;
  if (p <= 0) {
    run::report_input_error(io, " error - boundary plane number must be positive");
    return;
  }
  if (p > max_boundary_planes) {
    run::report_input_error(
        io, " error - boundary plane number must not exceed " + run::format_integer(max_boundary_planes, 3));
    return;
  }
  // Staging starts from the plane as it stands, so whatever the code below does not set survives a
  // redefinition: words 14 to 16 and node_count.
  boundary_plane staged = table.planes[static_cast<std::size_t>(p - 1)];
  std::array<float, 3> point{};
  std::array<float, 3> normal{};
  constexpr std::array<std::string_view, 3> point_prompts = {
      " x-coordinate of local system:", " y-coordinate of local system:", " z-coordinate of local system:"};
  constexpr std::array<std::string_view, 3> normal_prompts = {
      " x-component of normal vector:", " y-component of normal vector:", " z-component of normal vector:"};
  if (!read_reals(io, point_prompts, point) || !read_reals(io, normal_prompts, normal)) return;
  // Summed in double because the square of a large or tiny float component could overflow or
  // vanish in single precision.
  const double squared = double{normal[0]} * normal[0] + double{normal[1]} * normal[1] + double{normal[2]} * normal[2];
  // Written as a negated comparison so that a NaN component is refused too. The bound corresponds
  // to a length of about 1.8e-9.
  if (!(squared > min_squared_normal_length)) {
    run::report_input_error(io, " error - zero length normal vector for plane number " + run::format_integer(p, 5));
    return;
  }
  const double length = std::sqrt(squared);
  float tolerance = 0.0f;
  if (!run::read_real_value(io, " tolerance:", tolerance)) return;
  std::string type;
  if (run::read_keyword(io, " plane type:", type) != 0) return;

  std::copy(point.begin(), point.end(), staged.words.begin());
  for (std::size_t k = 0; k < 3; ++k) staged.words[3 + k] = static_cast<float>(normal[k] / length);
  // Turns inclusive words 7 to 13 into the half-open index range 6 to 13. It has to run before the
  // stone wall options are read, or it would wipe the mass, velocity and limit values just given.
  std::fill(staged.words.begin() + first_cleared_word - 1, staged.words.begin() + last_cleared_word, 0.0f);
  staged.axis = plane_axis::general;
  if (run::keyword_is(type, "symm") || run::keyword_is(type, "asym")) {
    // Takes the normal as typed, not the scaled one, so that the exact zero tests see the user's
    // own components.
    staged.axis = axis_of(normal);
    if (!read_symmetry_options(io, staged.axis)) return;
  } else if (run::keyword_is(type, "ston")) {
    if (!read_stone_wall_options(io, staged.words)) return;
  } else if (!run::keyword_is(type, "syf")) {
    run::report_input_error(io, " error - illegal plane option");
    return;
  }
  staged.tolerance = tolerance;
  staged.type = run::pad_right(type, run::keyword_length);
  // The one write of a plane into the table. It comes after the last return for a refused or
  // abandoned read, which is what makes the command take effect as a whole or not at all.
  table.planes[static_cast<std::size_t>(p - 1)] = std::move(staged);
  // Redefining plane 3 when the highest is 7 leaves 7. Numbers may be skipped, so planes below the
  // highest can be undefined.
  table.highest = std::max(table.highest, p);
}

void list_boundary_planes(run::command_io& io, const boundary_plane_table& table) {
  using namespace planes;
  if (table.highest <= 0) {
    run::write_message(io, " There Are No Defined Planes");
    return;
  }
  run::write_message(io, " PLANE DEFINITIONS");
  const int32_t last = std::min(table.highest, max_boundary_planes);
  for (int32_t p = 1; p <= last; ++p) {
    const boundary_plane& plane = table.planes[static_cast<std::size_t>(p - 1)];
    const auto listed = std::find_if(std::begin(listed_types), std::end(listed_types),
                                     [&](const listed_type& t) { return run::keyword_is(plane.type, t.keyword); });
    // Passes over gaps in the numbering, whose type is empty, as well as asym planes. The heading
    // has been written by then, so it can stand alone.
    if (listed == std::end(listed_types)) continue;
    const auto& w = plane.words;
    run::write_message(io, " plane " + run::format_integer(p, 3) + " is a " + std::string(listed->name));
    run::write_message(io, "   at     (" + run::format_e13_5(w[0]) + " , " + run::format_e13_5(w[1]) + " , " +
                               run::format_e13_5(w[2]) + ")");
    run::write_message(io, "   normal (" + run::format_e13_5(w[3]) + " , " + run::format_e13_5(w[4]) + " , " +
                               run::format_e13_5(w[5]) + ")");
    run::write_message(io, "   tolerance = " + run::format_e13_5(plane.tolerance));
  }
}

std::string plane_kind_name(const boundary_plane_table& table, int32_t n) {
  if (n < 1 || n > max_boundary_planes) return std::string(run::keyword_length, ' ');
  const std::string& type = table.planes[static_cast<std::size_t>(n - 1)].type;
  // A plane that was not defined has an empty type, which the padding turns into the same blanks
  // as a number out of range.
  return run::pad_right(type, run::keyword_length);
}

}  // namespace hf::solver
