// The state of the merge phase that its command loop keeps from one visit of
// the phase to the next within a run: the loop's words, the words the entry
// resets, the picture words set once per run, and the node table of the merged
// model with the work-space slots around it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "part/completion/block_copy.h"
#include "part/options/part_options.h"
#include "part/part_loop/block_part_setup.h"
#include "merge/element_deletion/beam_record_access.h"
#include "merge/conditions/condition_picture_words.h"
#include "merge/conditions/condition_model_tables.h"
#include "merge/labels/label_picture_words.h"
#include "merge/loads/nodal_load_commands.h"
#include "merge/picture_table/picture_parameters.h"
#include "merge/queries/node_position_commands.h"
#include "merge/quality/quality_state.h"
#include "merge/tolerance/tolerance_merge.h"
#include "merge/views/view_state.h"
#include "merge/surface_display/plot_option_keywords.h"
#include "run/run_context.h"
#include "run/utilities/word_arrays.h"

namespace hf::merge {

// Work-space slots of the merged model that the merge phase owns or reads
// (the face tables and the displayed-node marks: merge/face_tables/).
// The material records (run/utilities/word_arrays.h).
using run::material_display_word;
using run::material_header_words;
using run::material_property_words;

// merge_part_table is the part_range_record of run/work_space/part_records.h.

// A coordinate of this magnitude or more is undefined.
inline constexpr float undefined_coordinate = 3.16e18f;

// global node table (ws_slot::global_nodes) for N nodes, five blocks of N words:
//   WORDS          CONTENT
//   1 .. N         x (REAL)
//   N+1 .. 2N      y (REAL)
//   2N+1 .. 3N     z (REAL)
//   3N+1 .. 4N     merged_node_numbers: 0 for a node that takes no part
//   4N+1 .. 5N     node_constraint_codes: bit 3(d-1) for a fixed dof d
// Nodes are numbered 1 to N. A view is valid until the next call that may
// move work-space arrays; across such a call fetch it again.
struct node_table_view {
  std::span<int32_t> words;  // 5 N words, or empty
  int32_t node_count = 0;    // N; 0 when the slot cannot hold 5 N words

  bool has_node(int64_t n) const { return n >= 1 && n <= node_count; }
  float x(int64_t n) const { return coordinate(0, n); }
  float y(int64_t n) const { return coordinate(1, n); }
  float z(int64_t n) const { return coordinate(2, n); }
  // Axis 0 x, 1 y, 2 z.
  float coordinate(int axis, int64_t n) const { return std::bit_cast<float>(words[at(axis, n)]); }
  void set_coordinate(int axis, int64_t n, float value) { words[at(axis, n)] = std::bit_cast<int32_t>(value); }
  int32_t& merged_number(int64_t n) { return words[at(3, n)]; }
  int32_t merged_number(int64_t n) const { return words[at(3, n)]; }
  int32_t& constraint_code(int64_t n) { return words[at(4, n)]; }
  // Block b (0 x, 1 y, 2 z, 3 merged numbers, 4 constraint codes), N words.
  std::span<int32_t> block(int b) const {
    return words.subspan(static_cast<std::size_t>(b) * static_cast<std::size_t>(node_count),
                         static_cast<std::size_t>(node_count));
  }

 private:
  std::size_t at(int b, int64_t n) const {
    return static_cast<std::size_t>(b) * static_cast<std::size_t>(node_count) + static_cast<std::size_t>(n - 1);
  }
};

// The node table for N = rc.counts.node_count; node_count 0 (and no words)
// when ws_slot::global_nodes is shorter than 5 N words.
node_table_view global_node_table(run::run_context& rc);

// One of the 30 saved views: rotation (3 x 3 by columns), rotation centre,
// zoom and perspective angle.
struct saved_view {
  std::array<float, 9> rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<float, 3> centre{};
  float zoom = 1.0f;
  float perspective = 0.3f;
};
inline constexpr int saved_view_slot_count = 30;

// Words of the merge-phase pictures that the entry sets once per run. The
// picture layer reads them; the merge phase draws nothing itself.
struct merge_picture_words {
  float cone_angle = 0.0f;          // radians; 20 degrees after the first entry
  float explode_scale = 1.0f;
  float token_scale_factor = 1.0f;
  float view_scale_input = 1.0f;    // the scale input word of the view scaling commands
  int32_t animation_segment = 0;    // current segment of the view animation, 0 none
  std::array<saved_view, saved_view_slot_count> saved_view_slots{};
  int32_t merge_picture_code = 0;   // the special picture shown, 0 none
  int32_t empty_extent_flag = 0;    // 1: nothing to enclose (extent -1 to 1); 2: recompute
  float model_middle_z = 0.0f;      // middle of the model's z range
  int32_t picture_record_size = 0;  // max(N, 200) + 3
  int32_t picture_second_size = 0;  // one less
  int32_t viewport_defined = 0;     // 1 once viewport 1 is the whole unit square
};

// Routines of the mass-property code that the loop hands work to
// (commands/run_hooks.cpp fills them). An unset member does nothing: that code is not in this build.
struct merge_phase_services {
  // Per-material masses and volumes: mode 1 at the entry, 2 after a shared
  // command raised material_summary_request.
  std::function<void(int mode)> report_material_masses;
  // Stores the merged numbers of the boundary-group nodes for the solver
  // output; run when the phase ends ("continue" and the end keywords).
  std::function<void()> record_group_boundary_nodes;
  // The joints, node-set pairs and lists of other subsystems that the
  // tolerance merge reads or makes stale.
  tolerance_merge_links tolerance_links;
  // The beam records that delem reads and marks.
  beam_record_access beam_records;
};

struct merge_phase_state {
  // The loop.
  int32_t merge_redraw_flag = 0;    // 1: the picture is to be redrawn when the line is used up
  int32_t automatic_picture = 0;    // 1 while the loop runs the default picture by itself
  int32_t no_plot = 0;              // copy of state word 14, kept in step by noplot and plot
  int32_t display_mode_word = 0;    // 1 poor, 4 display, 5 draw, 6 view; 0 on leaving
  std::string last_merge_keyword = std::string(run::keyword_length, ' ');
  int32_t material_summary_request = 0;  // 1: report the material masses after a shared command
  int32_t output_format = 0;        // state word 1, read at entry
  // What the branch that left the phase hands back: 1 back to the control
  // phase, 0 the run's loop of phases ends.
  int32_t return_to_control_flag = 0;
  // "write" under a format without a writer has said so; kept for the run.
  bool no_writer_warned = false;
  // A view picture has said that it writes no file of the PostScript family.
  bool view_family_warned = false;
  // Bricks and shells delem removed from the parts cut into super blocks,
  // kept for the run: the super-block records still hold them, so no grid
  // file can be written. Elements of parts never cut (a plate) are not
  // counted.
  int64_t super_block_elements_deleted = 0;

  // Reset at every entry.
  int32_t rerun_merge_flag = 0;     // 1: the tolerance merge runs without its prompt
  int32_t slide_node_lists_built = 0;
  int32_t moved_node_count = 0;
  std::array<int32_t, 2> projection_start_offsets{1, 1};

  merge_picture_words picture;
  merge_phase_services services;

  // The nodal loads and conditions of the merged model, their services, and
  // the reference point of the inertia properties; kept for the run.
  nodal_load_state loads;
  nodal_load_services load_services;

  // What the label pictures show and the searches of free edges and faces
  // they use (unset until those searches exist).
  label_picture_words labels;
  free_boundary_finders free_boundaries;
  inertia_reference_point inertia_reference;

  // The measure histogram, its graph state and the elm range.
  merge_quality_state quality;

  // The part colours and the surface-interior switch of the pictures.
  merge_picture_settings picture_settings;
  // What the condition pictures mark, and the scratch of the free-face search.
  condition_display_state conditions;
  // The boundary planes the symmetry-plane and stone-wall pictures read.
  condition_model_tables condition_tables;
  // The view commands' animation between saved views.
  merge_view_state views;
  // The options of the x-y plots and curve pictures (mazt, gset, nofr, fram).
  curve_plot_options curve_plots;
};

}  // namespace hf::merge
