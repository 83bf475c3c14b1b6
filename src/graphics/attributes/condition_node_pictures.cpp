// Node markers of the constraint, condition, sliding-interface and joint
// draw pictures.
#include "graphics/attributes/condition_node_pictures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>

#include "graphics/picture/picture_frame.h"
#include "graphics/raster/view_markers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/utilities/bit_fields.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {

// Marks with hexagons the nodes that carry a constraint, load, boundary condition, symmetry plane,
// sliding interface or joint, and supplies a flat arrow for pictures that need one. The picture
// functions select node numbers from their own records and turn them into merged numbers with
// merged_of, which gives 0 for a node that has no projected point. mark_merged_node refuses 0, so
// most callers pass the result straight on. Captions switch the pen to colour 1, hence the marker
// colour is set after them. Several pictures walk the part ranges, some of them taking shown parts
// only.
void draw_arrow_2d(graphics_state& g, float x1, float y1, float x2, float y2, float size) {
  const float dx = x2 - x1, dy = y2 - y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Coinciding ends have no direction and would divide by zero below; the negated test also turns
  // away a length that is not a number.
  if (!(length > 0.0f)) return;
  // A step of 0.005 * size from the head towards the other end. The barbs built from it keep their
  // size however long the shaft is.
  const float ux = dx * 0.005f * size / length, uy = dy * 0.005f * size / length;
  draw_clipped_segment(g, x1, y1, x2, y2);
  // Adding the step and its perpendicular puts each barb at 45 degrees to the shaft. With the head
  // at (0, 0), the other end at (1, 0) and size 1, the barbs end at (0.005, 0.005) and (0.005,
  // -0.005).
  draw_clipped_segment(g, x1, y1, x1 + ux - uy, y1 + ux + uy);
  draw_clipped_segment(g, x1, y1, x1 + ux + uy, y1 - ux + uy);
}

// Only the first count entries are searched, with count held between 0 and the list size. For the
// list 4, 9, 12 and count 2, the value 12 gives 0.
int32_t list_contains(int32_t value, std::span<const int32_t> list, int32_t count) {
  const auto n = static_cast<std::size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(list.size())));
  return std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n), value) !=
                 list.begin() + static_cast<std::ptrdiff_t>(n)
             ? 1
             : 0;
}

// A nonzero result is a valid position in u, v and w alike, because the shortest of them sets the
// bound. Callers rely on this when they index with m - 1.
int32_t condition_picture_model::merged_of(int32_t n) const {
  if (n < 1 || n > node_count()) return 0;
  const int32_t m = merged[static_cast<std::size_t>(n - 1)];
  const auto shown = static_cast<int32_t>(std::min({u.size(), v.size(), w.size()}));
  return m >= 1 && m <= shown ? m : 0;
}

// Node n is bit n - 1, 32 to a word, so node 33 needs a second word. The length test precedes the
// read, and a node past the table counts as not displayed.
bool condition_picture_model::displayed(int32_t n) const {
  return n >= 1 && static_cast<std::size_t>(n - 1) / 32 < displayed_bits.size() &&
         run::get_packed_bit(displayed_bits, n - 1) != 0;
}

// The comparison is strict: a node exactly at depth_limit is not in front.
bool condition_picture_model::in_front(int32_t m) const {
  return m >= 1 && static_cast<std::size_t>(m) <= w.size() && w[static_cast<std::size_t>(m - 1)] < depth_limit;
}

// A merged number is shown as soon as one of its nodes is displayed. Entry 0 stays false, so the
// table is indexed by the merged number itself.
std::vector<bool> merged_displayed_table(const condition_picture_model& model) {
  std::vector<bool> shown(model.w.size() + 1, false);
  for (int32_t n = 1; n <= model.node_count(); ++n) {
    const int32_t m = model.merged_of(n);
    if (m != 0 && model.displayed(n)) shown[static_cast<std::size_t>(m)] = true;
  }
  return shown;
}

// With captions off the colour is left alone as well, so callers cannot count on colour 1
// afterwards. A character height of 0.02 puts the text at y = 0.96.
void draw_picture_caption(graphics_state& g, const condition_picture_model& model, std::string_view caption) {
  if (!model.caption) return;
  set_pen_colour(g, 1);
  draw_text_at(g, 0.01f, 1.0f - 2.0f * g.text.char_height, caption, 0);
}

// False means the number has no projected point. A node skipped for lying too deep still returns
// true, so the result does not say that a marker was drawn.
bool mark_merged_node(graphics_state& g, const condition_picture_model& model, int32_t m, bool in_front_only) {
  if (m < 1 || static_cast<std::size_t>(m) > std::min({model.u.size(), model.v.size(), model.w.size()})) return false;
  if (in_front_only && !model.in_front(m)) return true;
  const auto k = static_cast<std::size_t>(m - 1);
  draw_hexagon_marker(g, model.u[k], model.v[k], model.token_scale);
  return true;
}

namespace {

// Indexed by direction - 1: displacements are directions 1 to 3, rotations 4 to 6. The blanks pad
// the captions to one length.
constexpr std::array<std::string_view, 6> constraint_captions{
    "Hexforge x-displacement constraint", "Hexforge y-displacement constraint", "Hexforge z-displacement constraint",
    "Hexforge x-rotation constraint    ", "Hexforge y-rotation constraint    ", "Hexforge z-rotation constraint    "};

// Each direction owns three bits of the node's code, direction 1 the lowest. Code 16 gives 16 >> 3
// = 2 for direction 2 and 0 for the others; nonzero means constrained.
int32_t constraint_field(const condition_picture_model& model, int32_t n, int32_t direction) {
  if (n < 1 || static_cast<std::size_t>(n) > model.constraint_codes.size()) return 0;
  return (model.constraint_codes[static_cast<std::size_t>(n - 1)] >> (3 * (direction - 1))) & 7;
}

// The part record p (from 1) of the part ranges; empty past them.
std::span<const int32_t> part_words(const condition_picture_model& model, int32_t p) {
  return run::part_record(model.part_ranges, run::part_range_words, p);
}
int32_t part_count(const condition_picture_model& model) {
  return static_cast<int32_t>(model.part_ranges.size() / run::part_range_words);
}
int32_t word(std::span<const int32_t> record, int w) { return record[static_cast<std::size_t>(w - 1)]; }

}  // namespace

// A direction outside 1 to 6 draws nothing, not even the caption, since it would index past the
// captions.
void draw_constrained_nodes(graphics_state& g, const condition_picture_model& model, int32_t direction) {
  if (direction < 1 || direction > 6) return;
  draw_picture_caption(g, model, constraint_captions[static_cast<std::size_t>(direction - 1)]);
  set_pen_colour(g, model.marker_colour);
  // The first node of every merged number, found in one pass.
  std::vector<int32_t> first(model.w.size() + 1, 0);
  for (int32_t n = 1; n <= model.node_count(); ++n) {
    const int32_t m = model.merged_of(n);
    if (m == 0) continue;
    int32_t& f = first[static_cast<std::size_t>(m)];
    const bool is_first = f == 0;
    // Recorded before the test below, which for later nodes compares against this first one.
    if (is_first) f = n;
    // The first node of a merged number must be displayed and constrained itself. A later one is
    // judged together with the first, and either may supply each property: if node 3 is displayed
    // and node 8, merged with it, is constrained, the point is marked when node 8 is reached.
    const bool counts = is_first ? model.displayed(n) && constraint_field(model, n, direction) != 0
                                 : (model.displayed(n) || model.displayed(f)) &&
                                       (constraint_field(model, n, direction) != 0 ||
                                        constraint_field(model, f, direction) != 0);
    if (counts) mark_merged_node(g, model, m);
  }
}

namespace {

// Each row holds the kind looked up, the caption, the width of the number in it, the record code
// to match and whether the records are faces. Width 0 also means that the picture takes no number,
// so records are then not filtered by it.
constexpr std::array<condition_picture_row, 17> condition_rows{{
    {6, "Hexforge draw forces", 6, 0, false},
    {7, "Hexforge draw displacements", 6, 1, false},
    {15, "Hexforge draw boundary velocity", 6, 2, false},
    {14, "Hexforge draw tempurature boundary", 0, 3, false},
    {13, "Hexforge draw initial tempuratures", 0, 4, false},
    {16, "Hexforge draw stone wall ", 6, 5, false},
    {27, "Hexforge draw acceleration ", 6, 20, false},
    {5, "Hexforge draw pressure ", 2, -1, true},
    {4, "Hexforge draw electric flux", 0, -7, true},
    {10, "Hexforge draw flux", 0, -3, true},
    {11, "Hexforge draw convection boundary", 0, -4, true},
    {8, "Hexforge draw radiation boundary", 0, -5, true},
    {9, "Hexforge draw radiation enclosure", 0, -6, true},
    {22, "Hexforge draw nonreflecting boundary", 0, -12, true},
    {21, "symmetry plane w/failure ", 2, -15, true},
    {46, "Hexforge draw interface segments", 0, -16, true},
    {63, "Hexforge draw termal boundary convection", 0, -17, true},
}};
constexpr int32_t failure_plane_kind = 21;
constexpr int32_t pressure_kind = 5;

// Unit-18 words: node, number, code; unit-8 words: corners 1-4, code,
// number, failure stress.
constexpr int node_word = 1, node_number_word = 2, node_code_word = 7;
// Counted from 1 like the node words, so readers subtract 1. The stress word holds the bits of a
// real.
constexpr int face_code_word = 5, face_number_word = 6, face_stress_word = 7;

}  // namespace

// The pointer refers to the constant table and stays valid; an unknown kind gives null, which the
// caller has to check.
const condition_picture_row* find_condition_picture_row(int32_t kind) {
  for (const condition_picture_row& r : condition_rows) {
    if (r.kind == kind) return &r;
  }
  return nullptr;
}

// The stress enters the text for the failure plane kind alone; other callers may pass 0. A stress
// of 250 is appended as 2.5000E+02, padded to 12 columns.
std::string condition_picture_caption(const condition_picture_row& row, int32_t number, float least_stress) {
  std::string text(row.caption);
  if (row.number_width > 0) text += run::format_integer(number, row.number_width);
  if (row.kind == failure_plane_kind) {
    std::array<char, 32> stress{};
    std::snprintf(stress.data(), stress.size(), "%12.4E", static_cast<double>(least_stress));
    text += ", min. stress ";
    text += stress.data();
  }
  return text;
}

void draw_condition_nodes(graphics_state& g, const condition_picture_model& model, const condition_records& records,
                          const condition_picture_row& row, int32_t number, run::command_io& io) {
  const bool numbered = row.number_width > 0;
  // Node records carry no part, so this branch marks matches without looking at the part ranges,
  // and returns before the face handling.
  if (!row.segments) {
    draw_picture_caption(g, model, condition_picture_caption(row, number, 0.0f));
    set_pen_colour(g, model.marker_colour);
    for (const auto& r : records.nodes) {
      if (r[node_code_word - 1] != row.record_code || r[node_word - 1] == 0) continue;
      if (numbered && r[node_number_word - 1] != number) continue;
      mark_merged_node(g, model, model.merged_of(r[node_word - 1]));
    }
    return;
  }
  // Rejected before the caption, so a negative pressure surface leaves the picture untouched apart
  // from the message.
  if (row.kind == pressure_kind && number < 0) {
    run::write_message(io, " warning - pressure load surface " + run::format_integer(number, 3) + " does not exist");
    return;
  }
  // The records of each part's range, those of shown parts marked.
  const auto face_count = static_cast<int32_t>(records.faces.size());
  // Visits the faces that match the row's code and, where the row is numbered, the number. The
  // switch decides whether parts that are not shown are skipped, which lets the stress search and
  // the marking share one walk.
  auto for_each_part_face = [&](bool shown_only, auto&& visit) {
    for (int32_t p = 1; p <= part_count(model); ++p) {
      const auto part = part_words(model, p);
      if (shown_only && word(part, run::part_display_word) == 0) continue;
      // Words 5 and 6 bound the part's faces, counted from 1. Clamping keeps the index inside the
      // records: a range of 0 to 50 with 40 faces visits 1 to 40, and an inverted range visits
      // none.
      const int32_t first = std::max(word(part, 5), 1), last = std::min(word(part, 6), face_count);
      for (int32_t k = first; k <= last; ++k) {
        const auto& f = records.faces[static_cast<std::size_t>(k - 1)];
        if (f[face_code_word - 1] != row.record_code) continue;
        if (numbered && f[face_number_word - 1] != number) continue;
        visit(f);
      }
    }
  };
  float least = 0.0f;
  // Runs before the caption, which quotes the result, and covers all parts, so hiding a part does
  // not change the stress shown.
  if (row.kind == failure_plane_kind) {
    for_each_part_face(false, [&](const std::array<int32_t, 17>& f) {
      const float s = std::bit_cast<float>(f[face_stress_word - 1]);
      // Zero stands for nothing found yet, so stresses of zero or less are passed over: 0, 300,
      // 250 give 250. Without a positive stress the caption shows zero.
      if (s > 0.0f && (least == 0.0f || s < least)) least = s;
    });
  }
  draw_picture_caption(g, model, condition_picture_caption(row, number, least));
  set_pen_colour(g, model.marker_colour);
  for_each_part_face(true, [&](const std::array<int32_t, 17>& f) {
    for (int c = 0; c < 4; ++c) {
      // Corners of zero or less are skipped. A node shared by neighbouring faces is marked once
      // for each, at the same point.
      if (f[static_cast<std::size_t>(c)] > 0) mark_merged_node(g, model, model.merged_of(f[static_cast<std::size_t>(c)]));
    }
  });
}

void draw_symmetry_plane_nodes(graphics_state& g, const condition_picture_model& model, std::span<const float> x,
                               std::span<const float> y, std::span<const float> z,
                               const solver::boundary_plane_table* planes, int32_t n, run::command_io& io) {
  draw_picture_caption(g, model, "Hexforge draw nodes of symmetry plane " + run::format_integer(n, 4));
  // A missing table counts as no planes, so every n then ends in the warning below. The caption
  // has already been drawn by that time.
  const int32_t count = planes == nullptr ? 0 : std::clamp(planes->highest, 0, solver::max_boundary_planes);
  if (n < 1 || n > count) {
    run::write_message(io, " warning - symmetry plane " + run::format_integer(n, 4) + " does not exist");
    return;
  }
  const solver::boundary_plane& plane = planes->planes[static_cast<std::size_t>(n - 1)];
  std::string kind = solver::plane_kind_name(*planes, n);
  // Trailing blanks would defeat the comparison below. For an all-blank name the search result
  // plus 1 wraps to 0, which erases the whole string.
  kind.erase(kind.find_last_not_of(' ') + 1);
  if (kind != "symm") {
    run::write_message(io, " warning - plane " + run::format_integer(n, 4) + " is not a symmetry plane");
    return;
  }
  set_pen_colour(g, model.marker_colour);
  const auto& w = plane.words;
  const auto coordinates = static_cast<int32_t>(std::min({x.size(), y.size(), z.size()}));
  for (int32_t p = 1; p <= part_count(model); ++p) {
    const auto part = part_words(model, p);
    if (word(part, run::part_display_word) <= 0) continue;
    // The last node is held to the coordinates and the node table as well, as both are indexed
    // with it.
    const int32_t last = std::min({word(part, 2), coordinates, model.node_count()});
    for (int32_t k = std::max(word(part, 1), 1); k <= last; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      // Words 0 to 2 are a point of the plane and 3 to 5 its normal; d is the signed distance when
      // the normal has unit length. For point (0, 0, 5) and normal (0, 0, 1), a node at z = 5.02
      // gives 0.02 and is marked under a tolerance of 0.05.
      const float d = (x[i] - w[0]) * w[3] + (y[i] - w[1]) * w[4] + (z[i] - w[2]) * w[5];
      if (!(std::fabs(d) > plane.tolerance)) mark_merged_node(g, model, model.merged_of(k));
    }
  }
}

// Answers 1 or 0 for one side at a time. Any side other than m or s, including b, selects an empty
// list and gives 0.
int32_t node_on_slide_side(int32_t node, char side, std::span<const int32_t> slave_list,
                           std::span<const int32_t> master_list) {
  const std::span<const int32_t> list = side == 'm' ? master_list : (side == 's' ? slave_list : std::span<const int32_t>{});
  return list.empty() ? 0 : list_contains(node, list, static_cast<int32_t>(list.size()));
}

namespace {

// Trailing blanks are dropped first, as the word may come padded; the match is then exact and in
// lower case. A blank result means an unknown word.
char slide_side_of(std::string_view word) {
  while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
  if (word == "m" || word == "msr" || word == "mast" || word == "master") return 'm';
  if (word == "s" || word == "slv" || word == "slav" || word == "slave") return 's';
  if (word == "b" || word == "both") return 'b';
  return ' ';
}

}  // namespace

void draw_sliding_interface_nodes(graphics_state& g, const condition_picture_model& model, int32_t interface,
                                  std::string_view side_word, const slide_interface_sides& sides,
                                  run::command_io& io) {
  const std::string missing =
      " warning - sliding interface " + run::format_integer(interface, 3) + " does not exist (SID)";
  if (interface < 1 || interface > sides.interface_count) {
    run::write_message(io, missing);
    return;
  }
  // Unlike a number out of range, an undefined interface does not stop the picture: the caption
  // and the search still follow.
  if (!sides.defined) run::write_message(io, missing);
  const char side = slide_side_of(side_word);
  const std::string number = run::format_integer(interface, 2);
  if (side == 'b') draw_picture_caption(g, model, "Hexforge draw slide surface " + number);
  if (side == 'm') draw_picture_caption(g, model, "Hexforge draw master slide surface " + number);
  if (side == 's') draw_picture_caption(g, model, "Hexforge draw slave slide surface " + number);
  const bool slave = side == 's' || side == 'b', master = side == 'm' || side == 'b';
  // An unknown side word ends here, without a caption or a message.
  if (!slave && !master) return;
  // Membership tables of the two lists, so that each node is looked up once.
  const auto n_nodes = static_cast<std::size_t>(model.node_count());
  // Indexed by node number, with entry 0 left false. List entries outside the node table are
  // dropped, which keeps the index in range.
  auto table_of = [&](std::span<const int32_t> list) {
    std::vector<bool> in(n_nodes + 1, false);
    for (const int32_t n : list) {
      if (n >= 1 && static_cast<std::size_t>(n) <= n_nodes) in[static_cast<std::size_t>(n)] = true;
    }
    return in;
  };
  const std::vector<bool> in_slave = table_of(sides.slave), in_master = table_of(sides.master);
  int32_t marks = 0;
  for (int32_t p = 1; p <= part_count(model); ++p) {
    const auto part = part_words(model, p);
    // The display word is not consulted here, so the ranges of parts that are not shown are
    // searched too.
    const int32_t first = std::max(word(part, 1), 1), last = std::min(word(part, 2), model.node_count());
    for (int32_t k = first; k <= last; ++k) {
      const int32_t m = model.merged_of(k);
      if (slave && in_slave[static_cast<std::size_t>(k)]) {
        // Counts list hits, even for a node without a projected point, so the closing warning
        // means that no listed node lies in a part range.
        ++marks;
        set_pen_colour(g, 2);
        mark_merged_node(g, model, m);
      }
      // Not an alternative to the slave test: with both sides asked for, a node in both lists is
      // marked in colour 2 and then in 7 at the same point.
      if (master && in_master[static_cast<std::size_t>(k)]) {
        ++marks;
        set_pen_colour(g, 7);
        mark_merged_node(g, model, m);
      }
    }
  }
  if (marks == 0) run::write_message(io, " warning - no sliding segments");
}

void draw_joint_nodes(graphics_state& g, const condition_picture_model& model, const solver::joint_table* joints,
                      int32_t j, run::command_io& io) {
  if (j < 0 || j > solver::max_joints) {
    run::write_message(io, " error - joint number must be between 0 and " + run::format_integer(solver::max_joints, 3));
    return;
  }
  // Number 0 passes the range check but has no entry, so it must not reach entry() and ends in the
  // warning that the joint is not defined.
  const solver::joint_record* record = joints != nullptr && j >= 1 ? &joints->entry(j) : nullptr;
  const solver::joint_kind* kind = record != nullptr ? solver::joint_kind_of((*record)[solver::joint_type_index]) : nullptr;
  if (kind == nullptr) {
    run::write_message(io, " warning - joint " + run::format_integer(j, 3) + " is not defined");
    return;
  }
  draw_picture_caption(g, model, joint_caption(kind->name, j));
  set_pen_colour(g, model.marker_colour);
  // A kind with a node count of 0 has no fixed number of nodes; its record carries the count
  // instead.
  const bool is_set = kind->nodes == 0;
  // A constraint set holds its nodes in the node words, however large its
  // count word.
  const int32_t count =
      is_set ? std::clamp((*record)[solver::shared_node_count_index], 0, max_joint_picture_nodes) : kind->nodes;
  const std::vector<bool> shown = is_set ? merged_displayed_table(model) : std::vector<bool>{};
  // Remembers by position what was marked, 0 where nothing was. A fixed kind's node count must not
  // exceed this size, since it is not clamped like that of a set.
  std::array<int32_t, max_joint_picture_nodes> labelled{};
  for (int32_t k = 1; k <= count; ++k) {
    const int32_t n = (*record)[static_cast<std::size_t>(solver::first_joint_node_index + k - 1)];
    const int32_t m = model.merged_of(n);
    if (m == 0) continue;
    // Nodes of a set need a displayed node at their merged number and must lie in front. The nodes
    // of a fixed kind skip both tests, which is why the marker call passes false.
    if (is_set && !(shown[static_cast<std::size_t>(m)] && model.in_front(m))) continue;
    mark_merged_node(g, model, m, false);
    labelled[static_cast<std::size_t>(k - 1)] = m;
  }
  // A second pass writes the numbers in colour 1 after all the markers, without switching the pen
  // at each node.
  set_pen_colour(g, 1);
  for (int32_t k = 1; k <= count; ++k) {
    const int32_t m = labelled[static_cast<std::size_t>(k - 1)];
    if (m == 0) continue;
    const auto i = static_cast<std::size_t>(m - 1);
    // The text is the node's position in the joint, not its node number. A node left unmarked
    // leaves a gap: if the third has no projected point, the labels read 1, 2, 4.
    draw_text_at(g, model.u[i], model.v[i], std::to_string(k), 0);
  }
}

}  // namespace hf::graphics
