// Definition listings: the rows of active surfaces and 3D curves, and the
// hand-over to the listings of the subsystems that own the definitions.
#include "commands/definitions/definition_listings.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "commands/command_context.h"
#include "expr/parameters.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "part/transformations/local_systems.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::commands {

namespace {

constexpr int numbers_per_row = 8;
constexpr int32_t surface_shown = 1;            // display word of a surface listed as active
constexpr int32_t curve_shown = 1;

int32_t count_of(const std::function<int32_t()>& counter) { return counter ? std::max(counter(), 0) : 0; }

// Writes the title, then the numbers 1 to count that is_listed takes in rows
// of up to 8, each row "  " and the numbers in 6 columns; the empty-case line
// when no row was written. Only the numbers whose records lie in the table
// can be listed (records_in_table), so the walk stops there: the last partly
// filled row is written all the same.
void list_active_numbers(run::command_io& io, std::string_view title, std::string_view none_found, int32_t count,
                         int64_t records_in_table, const std::function<bool(int32_t)>& is_listed) {
  run::write_message(io, title);
  const auto last = static_cast<int32_t>(std::min<int64_t>(count, records_in_table));
  std::vector<int32_t> row;
  int rows = 0;
  const auto write_row = [&] {
    std::string text = "  ";
    for (const int32_t n : row) text += run::format_integer(n, 6);
    run::write_message(io, text);
    row.clear();
    ++rows;
  };
  for (int32_t n = 1; n <= last; ++n) {
    if (is_listed(n)) row.push_back(n);
    if (static_cast<int>(row.size()) == numbers_per_row) write_row();
  }
  if (!row.empty()) write_row();
  if (rows == 0) run::write_message(io, none_found);
}

// A row of the hand-over table: the keyword, the owner's listing and the
// line that stands for it while the owner is not part of the build.
struct delegated_listing {
  std::string_view keyword;
  std::function<void()> definition_listing_services::*listing;
  std::string_view empty_case;
};

constexpr delegated_listing delegated_listings[] = {
    {"jtinfo", &definition_listing_services::list_joint_definitions, " There Are No Joint Definitions"},
    {"plinfo", &definition_listing_services::list_plane_definitions, " There Are No Defined Planes"},
    {"ldinfo", &definition_listing_services::list_2d_curve_definitions, " 2D CURVE DEFINITIONS"},
    {"lcinfo", &definition_listing_services::list_load_curves, " There Are No Load Curves"},
    {"lsysinfo", &definition_listing_services::list_local_systems, part::no_local_systems_message},
    {"spinfo", &definition_listing_services::list_spring_damper_properties,
     " There Are No Defined Springs And Dampers Properties"},
};

}  // namespace

handled_code active_surface_listing_command(command_context& cc, const std::string&) {
  const run::work_space& ws = cc.run.ws;
  const auto is_active = [&ws](int32_t s) {
    geometry::surface_header_reader header;
    if (!geometry::surface_header_of(ws, s, header)) return false;
    return header.is_defined() && header.type() != geometry::surface_type::composite &&
           header.display_flag() == surface_shown;
  };
  list_active_numbers(cc.run.io, " List Of Active Defined Surfaces", "  no active surfaces found",
                      count_of(cc.expressions.counters.surface_count),
                      geometry::surface_table_count(ws), is_active);
  return handled_code::taken;
}

handled_code active_curve_listing_command(command_context& cc, const std::string&) {
  const run::work_space& ws = cc.run.ws;
  const auto is_active = [&ws](int32_t c) {
    geometry::curve3d_reader curve;
    if (!geometry::curve3d_record_of(ws, c, curve)) return false;
    return curve.is_defined() && curve.display_flag() == curve_shown;
  };
  list_active_numbers(cc.run.io, " List Of Active Defined 3D Curves", "  no active 3D curves found",
                      count_of(cc.expressions.counters.curve3d_count),
                      geometry::curve3d_table_count(ws), is_active);
  return handled_code::taken;
}

handled_code parameter_listing_command(command_context& cc, const std::string&) {
  expr::list_parameters(cc.run.io, cc.expressions);
  return handled_code::taken;
}

handled_code report_command(command_context&, const std::string&) { return handled_code::taken; }

handled_code delegated_listing_command(command_context& cc, const definition_listing_services& services,
                                       const std::string& keyword) {
  for (const delegated_listing& row : delegated_listings) {
    if (!run::keyword_is(keyword, row.keyword)) continue;
    const std::function<void()>& listing = services.*(row.listing);
    if (listing) {
      listing();
    } else {
      run::write_message(cc.run.io, row.empty_case);
    }
    break;
  }
  return handled_code::taken;
}

handled_code beam_section_listing_command(command_context& cc, const definition_listing_services& services,
                                          const std::string&) {
  int32_t n = 0;
  if (!run::read_integer_value(cc.run.io, " beam section definition num.:", n)) return handled_code::taken;
  if (services.list_beam_section) {
    services.list_beam_section(n);
  } else {
    run::write_message(cc.run.io, " No Beam Cross Sections Have Been Defined");
  }
  return handled_code::taken;
}

}  // namespace hf::commands
