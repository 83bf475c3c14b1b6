// Location options of the labels command: finds one node or element of the
// merged model through the locators, prints where it lies and centres the
// view on it.
#include "merge/labels/label_locations.h"

#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "merge/face_tables/face_tables.h"
#include "merge/merge_state.h"
#include "merge/queries/element_locators.h"
#include "merge/queries/merged_node_lookup.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::merge {
namespace {

static_assert(std::is_same_v<decltype(label_picture_words::element_node_coordinates), element_node_points>,
              "the label words keep the points as the locators give them");

// The corners whose mean is the located point (node numbers within the
// element, from 1) and the factor that turns their sum into the mean.
struct corner_rule {
  std::array<int, 8> corners;
  int count;
  float factor;
};

constexpr corner_rule eight_corners{{1, 2, 3, 4, 5, 6, 7, 8}, 8, 0.125f};
constexpr corner_rule four_corners{{1, 2, 3, 4}, 4, 0.25f};
// An eight-node shell runs corner, mid-side, corner, ...
constexpr corner_rule alternate_corners{{1, 3, 5, 7}, 4, 0.25f};
constexpr corner_rule two_ends{{1, 2}, 2, 0.5f};
constexpr corner_rule one_node{{1}, 1, 1.0f};

struct location_row {
  location_option option;
  int32_t code;
  std::string_view prompt;
  std::string_view missing_kind;  // " error - " kind number " does not exist"
  std::string_view found_text;    // found_text number " at (" ...
  corner_rule rule;
};

constexpr location_row location_rows[] = {
    {location_option::brick, 41, " 3d element number:", "3d element ", " 3d element", eight_corners},
    {location_option::node, 42, " node number:", "node ", " node", one_node},
    {location_option::shell, 43, " 2d element number:", "2d element ", " 2d element", four_corners},
    {location_option::beam, 44, " 1d element number:", "1d element ", " 1d element", two_ends},
    {location_option::quadratic_shell, 45, " 2nd order 2d element number:", "2nd-order 2d element ",
     " 2d element", alternate_corners},
    {location_option::quadratic_brick, 52, " 3d quadratic brick element number:", "3d quadratic element ",
     " 3d quadratic element", eight_corners},
};

const location_row& row_of(location_option option) {
  for (const location_row& row : location_rows) {
    if (row.option == option) return row;
  }
  return location_rows[0];
}

// The layout 1P E12.5: " 1.50000E+00", "-2.00000E+00".
std::string format_e12_5(float value) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%12.5E", static_cast<double>(value));
  return text.data();
}

// Status of the locator of the option; on success points holds the nodes.
int locate(merge_context& mc, location_option option, int32_t k, element_node_points& points) {
  run::run_context& rc = mc.rc;
  const node_table_view nodes = global_node_table(rc);
  switch (option) {
    case location_option::brick:
      return brick_node_coordinates(rc, nodes, k, points);
    case location_option::shell:
      return shell_node_coordinates(rc, nodes, k, points);
    case location_option::beam:
      return beam_node_coordinates(rc, mc.faces.beams, nodes, k, points);
    case location_option::quadratic_shell:
      return quadratic_shell_node_coordinates(rc, nodes, k, points);
    case location_option::quadratic_brick:
      return quadratic_brick_node_coordinates(rc, nodes, k, points);
    case location_option::node: {
      std::array<float, 3> p{};
      if (merged_node_coordinates(nodes, k, p) != 0) return element_not_found;
      points[0] = p[0];
      points[1] = p[1];
      points[2] = p[2];
      return element_found;
    }
  }
  return element_not_found;
}

std::array<float, 3> located_point(const element_node_points& points, const corner_rule& rule) {
  std::array<float, 3> sum{};
  for (int i = 0; i < rule.count; ++i) {
    const std::size_t at = 3 * static_cast<std::size_t>(rule.corners[static_cast<std::size_t>(i)] - 1);
    for (std::size_t d = 0; d < 3; ++d) sum[d] += points[at + d];
  }
  for (float& s : sum) s *= rule.factor;
  return sum;
}

// The word of the label words that keeps the number located; none for loc3dq,
// whose number only serves the message.
int32_t* located_number_word(label_picture_words& words, location_option option) {
  switch (option) {
    case location_option::brick:
      return &words.picture_item_count;
    case location_option::node:
      return &words.located_node_number;
    case location_option::shell:
    case location_option::quadratic_shell:
      return &words.located_2d_element_number;
    case location_option::beam:
      return &words.located_1d_element_number;
    case location_option::quadratic_brick:
      break;
  }
  return nullptr;
}

}  // namespace

void locate_labelled_item(merge_context& mc, label_picture_words& words, location_option option) {
  run::command_io& io = mc.rc.io;
  const location_row& row = row_of(option);
  int32_t k = 0;
  if (!run::read_integer_value(io, row.prompt, k)) return;

  // Found points are kept apart until the item is known to exist, so that a
  // refused number leaves the words of the last picture as they were.
  element_node_points points{};
  if (locate(mc, option, k, points) != element_found) {
    run::write_message(io, " error - " + std::string(row.missing_kind) + run::format_integer(k, 8) +
                               " does not exist");
    run::report_input_error(io);
    mc.phase.merge_redraw_flag = 0;
    return;
  }

  const std::array<float, 3> centre = located_point(points, row.rule);
  words.rotation_centre = centre;
  run::write_message(io, std::string(row.found_text) + run::format_integer(k, 8) + " at (" +
                             format_e12_5(centre[0]) + "," + format_e12_5(centre[1]) + "," +
                             format_e12_5(centre[2]) + ")");
  if (int32_t* word = located_number_word(words, option)) *word = k;
  words.element_node_coordinates = points;
  mc.phase.picture.merge_picture_code = row.code;
}

}  // namespace hf::merge
