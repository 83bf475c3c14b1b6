// Spacing iteration along an edge line: moves the interior corner nodes of
// one grid line, gathered into line arrays in Cartesian coordinates, until
// the lengths of successive elements stand in the ratios that the line's
// spacing command asks for. It alternates a projection of the inner nodes of
// each reduced interval onto the surfaces of that interval, a placement of
// the nodes by arc length along the current polyline, and a correction that
// solves for shifts along the line. The end points never move.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "part/node_arrays/part_node_arrays.h"
#include "part/spacing/distribution_functions.h"
#include "part/spacing/line_surface_projection.h"

namespace hf::part {

// The spacing commands, by what their record asks.
enum class spacing_law : int32_t {
    ratio = 1,                    // res (list 12 kind 1): ratio
    first_or_last_thickness = 2,  // as (list 12 kind 2): thickness, > 0 the first element, else minus the last
    both_thicknesses = 3,         // das (list 12 kind 3): thickness and last_thickness
    double_ratio = 4,             // drs (list 22 kind 1): first_ratio and second_ratio
    density_function = 5,         // nds (list 22 kind 2): function_number
};

struct line_spacing {
    spacing_law law = spacing_law::ratio;
    float ratio = 1.0F;
    float thickness = 0.0F;
    float last_thickness = 0.0F;
    float first_ratio = 1.0F;
    float second_ratio = 1.0F;
    int32_t function_number = 0;
};

// The iteration limit and tolerances for an accuracy level:
// max(trunc(15 a), 5) passes, ratios within 0.001 / a, shifts below 1e-4 / a.
struct spacing_limits {
    int32_t max_passes = 15;
    float ratio_tolerance = 0.001F;
    float movement_tolerance = 1e-4F;
};
[[nodiscard]] spacing_limits spacing_limits_for(float accuracy_level);

// Scratch of one grid line, sized once for the longest line of a part. The
// line points are kept as 32-bit reals in words (with the node status of
// each point beside them) so that the grid-line conversions can treat the
// line as a node array of one row. Entry q of the line (from 1) is [q - 1].
struct edge_line_work {
    std::vector<int32_t> x_words, y_words, z_words, status_words;  // the line points
    // The law and the corrections in double: each point is rounded once.
    std::vector<double> targets;    // relative positions P
    std::vector<double> ratios;     // ratio list R
    std::vector<double> chords;     // chord lengths
    std::vector<double> factors;    // elimination factors
    std::vector<double> shifts;     // residuals, then the shifts along the line
    std::vector<float> new_x, new_y, new_z;  // redistributed points
    std::vector<float> line_store;  // saved coordinates, 3 a node of the line (full-index step 1)

    // Room for lines of up to `points` corner points and `nodes` nodes.
    void reserve(int32_t points, int32_t nodes);
    int32_t point_capacity() const { return static_cast<int32_t>(targets.size()); }
    int32_t node_capacity() const { return static_cast<int32_t>(line_store.size() / 3); }

    real_words x() { return real_words(x_words); }
    real_words y() { return real_words(y_words); }
    real_words z() { return real_words(z_words); }
    // The line points as a node array of point_count x 1 x 1.
    part_node_arrays as_node_arrays(int32_t point_count);
};

// One grid line as the edge distribution gathered it.
struct spacing_line {
    int32_t point_count = 0;                        // N corner points
    std::span<const int32_t> reduced_positions;     // T(1..nred): line entry of each reduced node
    std::span<const int32_t> reduced_full_indices;  // full index of each reduced node along the line
    full_node first_node{1, 1, 1};                  // full indices of the first end node
    int32_t direction = 0;                          // 0 i, 1 j, 2 k
    int32_t element_order = 1;
    bool two_dimensional = false;
};

enum class spacing_result : int32_t {
    done = 0,
    zoning_failure = 1,  // an as / das line not longer than its thickness, or das positions refused
};

// Runs the iteration on the line points of work (Cartesian). For res, drs
// and nds, work.targets holds the positions and `direction` their direction
// (1 from the first point, -1 from the last); as and das compute both here.
// The line must fit work (point_count <= point_capacity) and have a table of
// as many reduced nodes as full indices; otherwise nothing moves (done). On
// a zoning failure the points keep the positions of the last completed step.
[[nodiscard]] spacing_result spacing_iteration(edge_line_work& work, const spacing_line& line,
                                               const line_spacing& spacing, int32_t& direction,
                                               const spacing_limits& limits, line_surface_projector& surfaces,
                                               const distribution_function_table& functions);

}  // namespace hf::part
