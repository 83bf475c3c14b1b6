// Location options of the labels command: the located point of each kind,
// its printed line, the view centre, and the refusal of a missing item.
#include "merge/labels/label_locations.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "../commands/merge_command_fixture.h"
#include "../../run/input/command_text_fixture.h"
#include "merge/labels/labels_command.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::merge {
namespace {

using run::testing_support::captured_output;
using testing_support::merge_command_run;
using testing_support::text_input;

// Nodes 1..20 at (n, 2n, -n) and node 21 at (1.5, 0, -2), each its own
// merged node; one element of every kind: the brick and the four-node shell
// on the first nodes, the eight-node shell and the twenty-node brick on
// nodes 1..8 and 1..20, the beam from node 1 to node 2 in part 1.
class located_model {
 public:
  // The steps depend on each other: the scratch units are opened before records are appended, the
  // counts are set to match those records, and the keyword is read last so that the command finds
  // its option next on the line.
  explicit located_model(const std::string& line) : run_(line + "\n", text_input::typed) {
    run::run_context& rc = run_.rc();
    for (const auto& [unit, bytes] : {std::pair{8, 68}, {9, 40}, {14, 68}, {16, 88}}) {
      EXPECT_EQ(rc.io.units.open_scratch(unit, run::unit_form::unformatted, run::unit_access::direct, bytes),
                run::io_ok);
    }
    // Runs after the units are open but does not need them; it fills the node table from which the
    // located points are computed.
    set_nodes();
    run::element_record brick{1, 2, 3, 4, 5, 6, 7, 8, 1};
    EXPECT_EQ(rc.scratch.bricks.append(brick), run::io_ok);
    run::shell_record shell{1, 2, 3, 4, 1};
    EXPECT_EQ(rc.scratch.shells.append(shell), run::io_ok);
    run::quadratic_shell_fields quadratic_shell{};
    quadratic_shell.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    quadratic_shell.material = 1;
    EXPECT_EQ(rc.scratch.quadratic_shells.append(quadratic_shell), run::io_ok);
    run::quadratic_element_record quadratic_brick{};
    // Entries 0 to 19 take nodes 1 to 20, and entry 20 follows them with the value 1.
    for (int i = 0; i < 20; ++i) quadratic_brick[static_cast<std::size_t>(i)] = i + 1;
    quadratic_brick[20] = 1;
    EXPECT_EQ(rc.scratch.quadratic_bricks.append(quadratic_brick), run::io_ok);
    // The counts are set by hand to the one record of each kind, which makes number 2 the first
    // element that does not exist.
    rc.counts.brick_count = 1;
    rc.counts.shell_count = 1;
    rc.counts.quadratic_shell_count = 1;
    rc.counts.quadratic_brick_count = 1;
    rc.counts.beam_count = 1;
    run_.set_parts(1);
    run_.part_word(1, 3) = 1;
    run_.part_word(1, 4) = 1;
    // The beams come through a pair of functions instead of a scratch file: the first restarts the
    // reading, the second hands out the next beam or returns false at the end. Both capture this,
    // so a located_model must stay where it was built; a copy would still use the flag of the old
    // object.
    run_.ctx().faces.beams = {[this] { beam_read_ = false; },
                              [this](std::array<int32_t, 4>& r) {
                                if (beam_read_) return false;
                                r = {1, 2, 0, 1};
                                beam_read_ = true;
                                return true;
                              }};
    (void)run_.next_keyword();
  }

  merge_context& ctx() { return run_.ctx(); }
  merge_command_result labels() { return run_labels_command(run_.ctx(), words, finders); }

  // The words and finders are public so that a test can set them before the command and compare
  // them afterwards.
  label_picture_words words;
  free_boundary_finders finders;

 private:
  // A separate void function, because the ASSERT macros of GoogleTest return from the function
  // they stand in and cannot be used in a constructor. A failure here leaves this function, and
  // the constructor goes on.
  void set_nodes() {
    constexpr int32_t n = 21;
    run::run_context& rc = run_.rc();
    rc.counts.node_count = n;
    // The table has five columns of n words each, stored one column after the other, so 21 nodes
    // take 105 words.
    ASSERT_TRUE(rc.ws.resize_ws_array(run::ws_slot::global_nodes, 5 * n));
    // Taken after the resize, so that the span covers all five columns.
    std::span<int32_t> t = rc.ws.array(run::ws_slot::global_nodes);
    for (int32_t i = 1; i <= n; ++i) {
      // Node 21 breaks the pattern of the others, so locating it cannot give the right point by a
      // formula or by the neighbouring node.
      const float x = i == n ? 1.5f : static_cast<float>(i);
      const float y = i == n ? 0.0f : 2.0f * x;
      const float z = i == n ? -2.0f : -x;
      const auto at = static_cast<std::size_t>(i - 1);
      // Coordinates are kept as float bits in integer words. For node 2 the words at 1, 22 and 43
      // hold 2, 4 and -2, the word at 64 holds its merged number 2, and the one at 85 holds 0.
      t[at] = std::bit_cast<int32_t>(x);
      t[n + at] = std::bit_cast<int32_t>(y);
      t[2 * n + at] = std::bit_cast<int32_t>(z);
      t[3 * n + at] = i;
      t[4 * n + at] = 0;
    }
  }

  merge_command_run run_;
  // Tells whether the single beam was handed out since the last restart; without it the reading
  // would not end.
  bool beam_read_ = false;
};

// The word that keeps the located number; -1 when the option keeps none.
int32_t located_word(const label_picture_words& w, const std::string& option) {
  // The 3d option keeps its number in the item count of the picture, not in a word of its own.
  if (option == "loc3d") return w.picture_item_count;
  if (option == "locnd") return w.located_node_number;
  // The plain and the eight-node shell share this word, so the picture code is what tells them
  // apart.
  if (option == "loc2d" || option == "loc2dq") return w.located_2d_element_number;
  if (option == "loc1d") return w.located_1d_element_number;
  return -1;
}

TEST(LabelLocations, FoundItemPrintsItsPointAndCentresTheView) {
  // The centres follow from node n lying at (n, 2n, -n). The brick averages nodes 1 to 8 to 4.5,
  // the four-node shell gives 2.5 and the beam 1.5. The corners 1, 3, 5, 7 give 4, where all eight
  // nodes would give 4.5; the twenty-node brick gives 4.5, where all twenty would give 10.5.
  struct found_case {
    const char* option;
    int32_t number;
    int32_t code;
    std::array<float, 3> centre;
    const char* line;
  };
  // The eight-node shell's centre is the mean of its corners 1, 3, 5, 7 and
  // the twenty-node brick's that of its first eight nodes, not of all nodes.
  const found_case cases[] = {
      {"loc3d", 1, 41, {4.5f, 9, -4.5f}, " 3d element       1 at ( 4.50000E+00, 9.00000E+00,-4.50000E+00)"},
      {"locnd", 21, 42, {1.5f, 0, -2}, " node      21 at ( 1.50000E+00, 0.00000E+00,-2.00000E+00)"},
      {"loc2d", 1, 43, {2.5f, 5, -2.5f}, " 2d element       1 at ( 2.50000E+00, 5.00000E+00,-2.50000E+00)"},
      {"loc1d", 1, 44, {1.5f, 3, -1.5f}, " 1d element       1 at ( 1.50000E+00, 3.00000E+00,-1.50000E+00)"},
      {"loc2dq", 1, 45, {4, 8, -4}, " 2d element       1 at ( 4.00000E+00, 8.00000E+00,-4.00000E+00)"},
      {"loc3dq", 1, 52, {4.5f, 9, -4.5f},
       " 3d quadratic element       1 at ( 4.50000E+00, 9.00000E+00,-4.50000E+00)"},
  };
  for (const found_case& c : cases) {
    SCOPED_TRACE(c.option);
    located_model m("la " + std::string(c.option) + " " + std::to_string(c.number) + " next");
    // Capturing starts after the model is built, so the text compared below is that of the command
    // alone.
    captured_output out;
    EXPECT_EQ(m.labels(), merge_command_result::taken);
    EXPECT_EQ(out.text(), std::string(c.line) + "\n");
    // The floats are compared exactly, which works because all these centres are whole or half
    // numbers and have exact binary forms.
    EXPECT_EQ(m.words.rotation_centre, c.centre);
    EXPECT_EQ(m.ctx().phase.picture.merge_picture_code, c.code);
    EXPECT_EQ(m.ctx().phase.merge_redraw_flag, 1);
    // loc3dq keeps no number, so there is no word to compare.
    if (std::string(c.option) != "loc3dq") {
      EXPECT_EQ(located_word(m.words, c.option), c.number);
    }
    // The located node points are kept for the picture (x of the first node).
    EXPECT_EQ(m.words.element_node_coordinates[0], c.option == std::string("locnd") ? 1.5f : 1.0f);
  }
}

TEST(LabelLocations, MissingItemIsAnErrorThatLeavesTheViewAndTheCode) {
  struct missing_case {
    const char* option;
    int32_t number;
    const char* message;
  };
  // The numbers lie just outside the valid range on either side: 22 follows the last node, 2 the
  // one element of its kind, and 0 and -1 come before the first.
  const missing_case cases[] = {
      {"loc3d", 2, " error - 3d element        2 does not exist"},
      {"locnd", 22, " error - node       22 does not exist"},
      {"locnd", 0, " error - node        0 does not exist"},
      {"loc2d", 2, " error - 2d element        2 does not exist"},
      {"loc1d", -1, " error - 1d element       -1 does not exist"},
      {"loc2dq", 2, " error - 2nd-order 2d element        2 does not exist"},
      {"loc3dq", 2, " error - 3d quadratic element        2 does not exist"},
  };
  for (const missing_case& c : cases) {
    SCOPED_TRACE(c.message);
    located_model m("la " + std::string(c.option) + " " + std::to_string(c.number) + " next");
    // The preset values differ from what a successful search would store, so an early write before
    // the existence check would show.
    m.ctx().phase.picture.merge_picture_code = 23;
    m.words.rotation_centre = {7, 8, 9};
    m.words.picture_item_count = 5;
    m.words.located_node_number = 5;
    m.words.located_2d_element_number = 5;
    m.words.located_1d_element_number = 5;
    captured_output out;
    EXPECT_EQ(m.labels(), merge_command_result::taken);
    // A search that may match at position 0 alone: the message must open the output, but more
    // lines may follow it.
    EXPECT_EQ(out.text().rfind(std::string(c.message) + "\n", 0), 0u);
    EXPECT_EQ(m.words.rotation_centre, (std::array<float, 3>{7, 8, 9}));
    EXPECT_EQ(m.ctx().phase.picture.merge_picture_code, 23);
    // A refused location asks for no redraw, since nothing in the picture has changed.
    EXPECT_EQ(m.ctx().phase.merge_redraw_flag, 0);
    if (std::string(c.option) != "loc3dq") {
      EXPECT_EQ(located_word(m.words, c.option), 5);
    }
    EXPECT_EQ(m.ctx().rc.io.input.next_column, 81);  // the typed line is dropped
  }
}

}  // namespace
}  // namespace hf::merge
