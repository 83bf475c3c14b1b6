// The shared areas of one run, gathered in one place: the work space, the
// state table, the command input and messages, and the small fixed areas that
// the run set-up fills. The run driver owns the one instance; every phase and
// command reaches it by reference.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "run/command_io.h"
#include "run/comments/saved_comments.h"
#include "run/scratch/point_buffer.h"
#include "run/scratch/scratch_record_files.h"
#include "run/settings/common_settings.h"
#include "run/settings/picture_options.h"
#include "run/state/state_table.h"
#include "run/work_space/material_records.h"
#include "run/work_space/work_space.h"

namespace hf::run {

// Words a megabyte of work space: 1,000,000 bytes at four bytes a word.
constexpr int64_t words_per_megabyte = 250'000;
// The marker of an undefined real and the bounds of an empty extent box.
constexpr float undefined_real = -3.16e18f;
constexpr float huge_real = 3.16e18f;

// Mathematical constants set at the start of every run.
struct math_constants {
  float degrees_to_radians = 0;  // atan(1) / 45
  float pi = 0;
  float one_sixth = 0;
  float one_27th = 0;
  float four_pi_over_3 = 0;
  float two_pi_over_3 = 0;
  double one_third = 0;          // kept as a 64-bit real
  float max_exp_argument = 0;    // 128 ln 2: the largest argument whose exponential fits a float
};

// The model counters that the part and merge code keep and the run driver
// reads when it sizes the merge-phase arrays.
struct mesh_counts {
  int32_t node_count = 0;
  int32_t shell_count = 0;
  int32_t beam_count = 0;
  int32_t brick_count = 0;
  int32_t face_count = 0;        // 6 for every brick, 1 for every shell
  int32_t highest_material = 1;
  int32_t current_material = 0;  // the material a material command is defining
  // Counted by the writers of the scratch files; the part range records
  // hold the first and last of each per part.
  int32_t shell_record_count = 0;       // records of the shell record file
  int32_t boundary_record_count = 0;    // records of the boundary record file
  int32_t quadratic_brick_count = 0;
  int32_t quadratic_shell_count = 0;
  // The largest point count of any surface grid built so far; the part and
  // merge loops keep their picture array (ws_display_points) at three words
  // a point of it.
  int32_t max_surface_grid_points = 0;
};

// Size of the software raster and the lengths derived from it.
struct raster_size {
  int32_t width = 512;
  int32_t height = 512;
  int32_t pixel_count = 262'144;
  int32_t buffer_length = 155'653;
};

struct extent_box {
  std::array<float, 3> min{huge_real, huge_real, huge_real};
  std::array<float, 3> max{-huge_real, -huge_real, -huge_real};
};

struct run_context {
  work_space ws;
  state_table state;
  command_io io;
  common_settings settings;

  bool first_run_done = false;       // the one-time work of the first run is done
  std::string run_command_file_name; // the command file of the current run (blank: console)
  std::string pending_keyword;       // handed between the control and the merge phase (8 characters)
  std::string part_exit_keyword;     // the keyword that ended the last part (8 characters)

  mesh_counts counts;
  math_constants constants;
  raster_size raster;
  extent_box model_extent;
  std::array<int32_t, 256> bit_reversal_table{};

  picture_options pictures;                       // model title, caption, grid and triad
  saved_comments comments;                        // comment lines saved for the output files
  point_buffer points;                            // the buffer of the global point file
  material_headings headings;                     // of materials 1 to 200; kept from run to run
  global_transformation_stack global_transforms;  // of the part copy being generated
  scratch_record_files scratch{io};               // the record files of shells, bricks, ...
  // Workers of the parallel mesh fills: threads=N on the command line, else
  // HEXFORGE_THREADS, else 0 (every core). Any count gives the same mesh.
  int32_t thread_count = 0;
};

}  // namespace hf::run
