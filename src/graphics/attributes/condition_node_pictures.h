// The draw pictures that mark the nodes of one kind of constraint or
// condition on the wireframe: constraints by direction, nodal and segment
// conditions, the two sides of a sliding interface and the nodes of a joint,
// with the hexagon marker and the 2-D arrow they share.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/graphics_state.h"
#include "run/command_io.h"
#include "solver/model/boundary_planes.h"
#include "solver/model/joint_table.h"

namespace hf::graphics {

// The shaft from point 1 to point 2 and two barbs of length 0.005 size at
// point 1 (the head); nothing for a zero-length arrow.
void draw_arrow_2d(graphics_state& g, float x1, float y1, float x2, float y2, float size);
// 1 when value is one of the first count entries of list, else 0.
int32_t list_contains(int32_t value, std::span<const int32_t> list, int32_t count);

// What the node pictures read of the merged model. Projected positions of
// merged node k at index k - 1; per node n at index n - 1 its merged number
// and constraint code; displayed bits with node n at packed bit n - 1.
struct condition_picture_model {
  std::span<const float> u, v, w;
  std::span<const int32_t> merged;
  std::span<const int32_t> constraint_codes;
  std::span<const int32_t> displayed_bits;
  std::span<const int32_t> part_ranges;  // 31 words a part
  float depth_limit = 1.5f;              // a merged node in front lies below it
  float token_scale = 1.0f;
  bool caption = true;
  int32_t marker_colour = 1;             // graphics parameter 3

  int32_t node_count() const { return static_cast<int32_t>(merged.size()); }
  // The merged number of node n; 0 outside the tables.
  int32_t merged_of(int32_t n) const;
  bool displayed(int32_t n) const;
  bool in_front(int32_t m) const;
};

// Per merged number m (index m) whether any of its nodes is displayed, in
// one pass over the nodes.
std::vector<bool> merged_displayed_table(const condition_picture_model& model);

// The caption in white at (0.01, 1 - 2h) when captions are on.
void draw_picture_caption(graphics_state& g, const condition_picture_model& model, std::string_view caption);
// A hexagon at merged node m when it lies in front (or always when
// in_front_only is false); false for a number outside the projection.
bool mark_merged_node(graphics_state& g, const condition_picture_model& model, int32_t m, bool in_front_only = true);

// Kind 1: the merged nodes constrained in direction 1 (dx) to 6 (rz); a
// merged node counts when one of its displayed nodes, or a node of it whose
// first node is displayed, carries the constraint.
void draw_constrained_nodes(graphics_state& g, const condition_picture_model& model, int32_t direction);

// A row of the condition pictures read from the record files: the picture
// kind, its caption, the width of the number after it (0: none, and every
// record of the code is marked whatever the number), the record code.
struct condition_picture_row {
  int32_t kind;
  std::string_view caption;
  int32_t number_width;
  int32_t record_code;
  bool segments;  // unit-8 faces; otherwise unit-18 nodes
};
// The row of a picture kind; null for a kind without one.
const condition_picture_row* find_condition_picture_row(int32_t kind);
// The caption of a row with its number (the failure plane adds its least
// stress).
std::string condition_picture_caption(const condition_picture_row& row, int32_t number, float least_stress);

// The records the condition pictures read: the unit-18 node records (10
// words) and the unit-8 face records (17 words), each with its record
// number from 1.
struct condition_records {
  std::span<const std::array<int32_t, 10>> nodes;
  std::span<const std::array<int32_t, 17>> faces;
};
// Kinds 4 to 16, 21, 22, 27, 46, 63: the nodes of the records of the row's
// code (and number); faces only of shown parts' ranges.
void draw_condition_nodes(graphics_state& g, const condition_picture_model& model, const condition_records& records,
                          const condition_picture_row& row, int32_t number, run::command_io& io);

// Kind 2: the nodes of shown parts that lie within the tolerance of
// symmetry plane n (node coordinates: node k at index k - 1). The caption
// is drawn first; a plane outside the table, or not a symm plane, warns.
void draw_symmetry_plane_nodes(graphics_state& g, const condition_picture_model& model, std::span<const float> x,
                               std::span<const float> y, std::span<const float> z,
                               const solver::boundary_plane_table* planes, int32_t n, run::command_io& io);

// 1 when node is in the list of side 's' (slave) or 'm' (master).
int32_t node_on_slide_side(int32_t node, char side, std::span<const int32_t> slave_list,
                           std::span<const int32_t> master_list);

struct slide_interface_sides {
  int32_t interface_count = 0;
  bool defined = false;  // word 1 of the definition is not 0
  std::span<const int32_t> slave, master;
};
// Kind 3: the nodes of the slave side in red and of the master side in
// yellow, as the side word ("m", "s", "b" or a long form) asks.
void draw_sliding_interface_nodes(graphics_state& g, const condition_picture_model& model, int32_t interface,
                                  std::string_view side_word, const slide_interface_sides& sides,
                                  run::command_io& io);

// A constraint set labels at most this many nodes: the node words of a joint
// record. A count word above it reads these only, never the component words
// that follow them.
inline constexpr int32_t max_joint_picture_nodes = solver::max_joint_local_nodes;
// Kind 12: the nodes of joint j with their position labels.
void draw_joint_nodes(graphics_state& g, const condition_picture_model& model, const solver::joint_table* joints,
                      int32_t j, run::command_io& io);

}  // namespace hf::graphics
