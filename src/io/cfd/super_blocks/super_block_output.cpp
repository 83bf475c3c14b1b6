// Super-block output pass: decomposition, orientation, glues, then each
// block's nodes, elements and record, and last the patch records.
#include "io/cfd/super_blocks/super_block_output.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <optional>

#include "geometry/intersection/surface_intersection.h"
#include "io/cfd/super_blocks/block_turns.h"
#include "io/cfd/super_blocks/super_block_patches.h"
#include "part/completion/block_edge_lines.h"
#include "part/completion/node_numbering.h"
#include "part/elements/element_orientation.h"
#include "part/elements/face_condition_records.h"
#include "part/elements/region_properties.h"
#include "part/node_arrays/region_containment.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/projection/ssf_face_surfaces.h"
#include "part/records/material_by_volume.h"
#include "run/messages/end_of_run.h"
#include "run/messages/messages.h"
#include "run/scratch/point_buffer.h"
#include "run/scratch/scratch_record_files.h"
#include "run/utilities/numeric_geometry.h"
#include "run/utilities/parallel_rows.h"

namespace hf::io {
namespace {

constexpr int32_t autodyn_format = 2;
// The mark on the block's first element opens the group of its cells. The
// block is already turned by the vote of its cells (orient_blocks), so the
// group's decision, kept on the mark, is to keep it.
constexpr int32_t block_start_mark = run::group_orientation_mark | run::group_decided_on_record;
constexpr int32_t shell_vhg_kind = 2;
// The brick records built a stretch before they are appended.
constexpr int64_t records_per_stretch = int64_t{1} << 16;

part::part_coordinate_kind coordinate_kind_of(int32_t word) {
  if (word == 2) return part::part_coordinate_kind::cylindrical;
  if (word == 3) return part::part_coordinate_kind::spherical;
  return part::part_coordinate_kind::cartesian;
}

// Writes one part's blocks; the state of the pass that the blocks share.
class super_block_writer {
 public:
  // format_ is read through rc_, so rc_ must stay declared before it. current_ starts from the
  // part's own options; cell_material later overwrites its thickness and third property.
  super_block_writer(const part::end_of_part_pass_context& ctx, super_block_table& table)
      : ctx_(ctx),
        rc_(ctx.rc),
        st_(ctx.st),
        nodes_(ctx.nodes),
        table_(table),
        format_(rc_.state.get_state_word(run::state_word::output_format)),
        current_{.material = st_.options.part_material_number,
                 .third = st_.options.default_tn_value,
                 .thickness = st_.options.part_thickness} {}

  // Must run before the first write_block, which reads the flags set here.
  void orient_blocks();
  [[nodiscard]] int write_block(std::size_t n);

 private:
  part::region_list_context lists() { return {rc_.ws, st_.lists, st_.space}; }
  bool is_live_node(int32_t i, int32_t j, int32_t k) const {
    const int32_t s = nodes_.status[nodes_.node_position(i, j, k)];
    return s != 0 && !part::status_is_dead(s);
  }
  int32_t cell_material(const reduced_box& cell, const std::array<std::size_t, 8>& corners);
  // A material record of the property list: its box in full indices.
  struct material_box {
    reduced_box box;
    int32_t material;
  };
  // The material records of the property list in list order, read as one
  // look-up reads them (so the list and the current region are left as a
  // look-up leaves them); false when the list also sets a thickness or a
  // third property, which carry from cell to cell.
  bool read_material_boxes(std::vector<material_box>& boxes);
  [[nodiscard]] int write_solid_block(const reduced_box& b, bool flagged);
  [[nodiscard]] int write_flat_block(const reduced_box& b);
  [[nodiscard]] int append_nodes(const reduced_box& b, int32_t j_first, int32_t j_last, int32_t step,
                                 const std::vector<int32_t>* materials);
  void record_boundary_faces(const reduced_box& b, const reduced_box& reduced, bool blocked_nodes);

  const part::end_of_part_pass_context& ctx_;
  run::run_context& rc_;
  part::part_phase_state& st_;
  part::part_node_arrays nodes_;
  super_block_table& table_;
  const int32_t format_;
  part::element_properties current_;  // the part's current th and tn as the last look-up left them
  std::optional<part::material_volume_remap> remap_;
  bool blocked_nodes_ = false;  // the last block's nodes include one set unassigned
  reduced_box table_reduced_{};  // the reduced bounds of the block being written
};

// The look-up starts from current_, so a thickness or third property that no record sets for this
// cell keeps the value of the cell before; the material starts again from the part's number.
// Because of this carry the cells must be asked in the order they are written.
int32_t super_block_writer::cell_material(const reduced_box& cell, const std::array<std::size_t, 8>& corners) {
  part::element_properties p = current_;
  p.material = st_.options.part_material_number;
  part::lookup_region_properties(lists(), cell, p);
  current_.third = p.third;
  current_.thickness = p.thickness;
  int32_t material = p.material;
  if (st_.options.mtv_defined_flag == 1) {
    // Built at the first cell that needs it and kept for the later cells and blocks of the pass.
    if (!remap_) remap_.emplace(rc_, lists(), coordinate_kind_of(st_.copy.part_coordinate_kind));
    part::element_corner_points points;
    for (std::size_t c = 0; c < 8; ++c) {
      points.x[c] = nodes_.x[corners[c]];
      points.y[c] = nodes_.y[corners[c]];
      points.z[c] = nodes_.z[corners[c]];
    }
    remap_->apply(points, cell[0], cell[1], cell[2], 0, material);
  }
  return material;
}

bool super_block_writer::read_material_boxes(std::vector<material_box>& boxes) {
  // A reference, so each step of the walk below shows its record here: six bounds, the kind in
  // f[6] and the value in f[7].
  const auto& f = st_.space.current_region;
  bool carried = false;
  part::rewind_region_list(st_.lists, part::region_list::properties);
  while (part::next_full_region(lists(), part::region_list::properties)) {
    switch (static_cast<part::property_record_kind>(f[6])) {
      case part::property_record_kind::material:
        boxes.push_back({{f[0], f[1], f[2], f[3], f[4], f[5]}, f[7]});
        break;
      case part::property_record_kind::thickness:
      case part::property_record_kind::third_property:
        // The walk goes on to the end of the list even though the result is already settled, so
        // that the list is left in the same state either way. The caller must then ignore the
        // boxes gathered.
        carried = true;
        break;
      default:
        break;
    }
  }
  return !carried;
}

void super_block_writer::orient_blocks() {
  const float factor = run::global_volume_factor(rc_);
  const int32_t threads = run::resolve_thread_count(rc_.thread_count);
  for (std::size_t n = 0; n < table_.boxes.size(); ++n) {
    const reduced_box b = full_box_of(st_.space, table_.boxes[n]);
    // A flat block has no cell volume to vote with; its flag stays false as append set it.
    if (box_dimension(b) != 3) continue;
    // The cells of positive and of negative volume, counted k plane by k
    // plane on the workers. Cells of no volume have no handedness and do
    // not vote: a block whose cells are right-handed or flat keeps its
    // order, and so does a tie.
    const int32_t planes = b[5] - b[2];
    // One slot a plane, so no two workers write the same votes and the sums below do not depend on
    // how the planes were shared out.
    std::vector<std::array<int64_t, 2>> votes_in_plane(static_cast<std::size_t>(std::max(planes, 0)),
                                                       std::array<int64_t, 2>{0, 0});
    const auto row = static_cast<std::size_t>(nodes_.ni);
    const std::size_t plane = row * static_cast<std::size_t>(nodes_.nj);
    run::for_each_row_chunk(threads, planes, 4, [&](int32_t first, int32_t last) {
      for (int32_t p = first; p < last; ++p) {
        const int32_t k = b[2] + p;
        std::array<int64_t, 2> votes{0, 0};
        for (int32_t j = b[1]; j < b[4]; ++j) {
          for (int32_t i = b[0]; i < b[3]; ++i) {
            const std::size_t at0 = nodes_.node_position(i, j, k);
            // Corner order: round the low k face by +i, then +j, then back along i, and the same
            // round one plane higher. The sign of the volume depends on this order, so changing it
            // would turn the vote round.
            const std::array<std::size_t, 8> at{at0,         at0 + 1,         at0 + row + 1,         at0 + row,
                                                at0 + plane, at0 + plane + 1, at0 + plane + row + 1, at0 + plane + row};
            std::array<float, 8> x{}, y{}, z{};
            for (std::size_t c = 0; c < 8; ++c) {
              x[c] = nodes_.x[at[c]];
              y[c] = nodes_.y[at[c]];
              z[c] = nodes_.z[at[c]];
            }
            const float volume = run::hexahedron_centre_signed_volume(x, y, z);
            if (volume > 0.0f) ++votes[0];
            if (volume < 0.0f) ++votes[1];
          }
        }
        votes_in_plane[static_cast<std::size_t>(p)] = votes;
      }
    });
    int64_t positive = 0, negative = 0;
    for (const std::array<int64_t, 2>& v : votes_in_plane) {
      positive += v[0];
      negative += v[1];
    }
    // A negative volume factor mirrors the model: its right-handed cells
    // have a negative volume here.
    const int64_t right_handed = factor < 0.0f ? negative : positive;
    const int64_t left_handed = factor < 0.0f ? positive : negative;
    table_.flagged[n] = block_votes_turned({right_handed, left_handed});
  }
}

// Hands the block's live nodes to the numbering with i fastest, then j from j_first to j_last,
// then k, both ends included. The element records read node numbers back from the status array, so
// this must run before they are built. Without materials no node is set unassigned.
int super_block_writer::append_nodes(const reduced_box& b, int32_t j_first, int32_t j_last, int32_t step,
                                     const std::vector<int32_t>* materials) {
  part::point_numbering pn = part::start_point_numbering(rc_, nodes_);
  const int32_t ci = b[3] - b[0], cj = b[4] - b[1];
  const auto blocked = [&](int32_t i, int32_t j, int32_t k) {
    // Every cell of the block at this corner carries material 2.
    for (int32_t dk = -1; dk <= 0; ++dk) {
      for (int32_t dj = -1; dj <= 0; ++dj) {
        for (int32_t di = -1; di <= 0; ++di) {
          const int32_t li = i + di - b[0], lj = j + dj - b[1], lk = k + dk - b[2];
          // Cells beyond the block's sides are left out: at i = b[0] the step di = -1 gives li =
          // -1 and is skipped. An inner node thus asks 8 cells, a corner node of the block just
          // one.
          if (li < 0 || lj < 0 || lk < 0 || li >= ci || lj >= cj || lk >= b[5] - b[2]) continue;
          const auto at = static_cast<std::size_t>((int64_t{lk} * cj + lj) * ci + li);
          if ((*materials)[at] != blocked_material) return false;
        }
      }
    }
    return true;
  };
  blocked_nodes_ = false;
  for (int32_t k = b[2]; k <= b[5]; ++k) {
    // The end test stands at the bottom because the step can be -1: with j from 5 to 3 the rows
    // are 5, 4, 3, and j_last itself is still done.
    for (int32_t j = j_first;; j += step) {
      for (int32_t i = b[0]; i <= b[3]; ++i) {
        if (!is_live_node(i, j, k)) continue;
        // The null test must come before the call, as blocked reads the materials. The coordinates
        // are replaced before the node is appended, and blocked_nodes_ tells record_boundary_faces
        // to go cell by cell.
        if (materials != nullptr && format_ == autodyn_format && blocked(i, j, k)) {
          const std::size_t at = nodes_.node_position(i, j, k);
          nodes_.x.set(at, run::huge_real);
          nodes_.y.set(at, run::huge_real);
          nodes_.z.set(at, run::huge_real);
          blocked_nodes_ = true;
        }
        if (const int s = part::append_part_node(pn, i, j, k); s != 0) return s;
      }
      if (j == j_last) break;
    }
  }
  return 0;
}

void super_block_writer::record_boundary_faces(const reduced_box& b, const reduced_box& reduced, bool blocked_nodes) {
  run::work_space& ws = rc_.ws;
  // Taken before anything is collected: the last element at this moment is the place for this
  // block's count, filled in once the count is known.
  const int64_t length = ws.get_ws_array_length(run::ws_slot::boundary_face_nodes);
  int32_t count = 0;
  const auto collect = [&](const reduced_box& box) {
    int32_t added = 0;
    (void)part::collect_boundary_face_nodes(ws, nodes_, box[0], box[1], box[2], box[3], box[4], box[5], added);
    count += added;
  };
  if (!blocked_nodes) {
    collect(b);
  } else {
    // Goes by reduced cells, each widened to its full box, so that the cells of material 2 can be
    // left out one at a time. Without blocked nodes the block is collected as one box instead.
    for (int32_t ri = reduced[0]; ri < reduced[3]; ++ri) {
      for (int32_t rj = reduced[1]; rj < reduced[4]; ++rj) {
        for (int32_t rk = reduced[2]; rk < reduced[5]; ++rk) {
          const reduced_box cell = full_box_of(st_.space, {ri, rj, rk, ri + 1, rj + 1, rk + 1});
          if (!part::box_has_material_2(lists(), cell)) collect(cell);
        }
      }
    }
  }
  // The calls above work on the work space, so the node views are taken afresh before further use;
  // the same is done after the array is lengthened below.
  nodes_ = part::node_arrays_of(ws, nodes_.ni, nodes_.nj, nodes_.nk);
  std::span<int32_t> faces = ws.array(run::ws_slot::boundary_face_nodes);
  // With a length of 10 at entry and 24 collected, element 9 receives 25. The two zeros added next
  // close the block, and the last of them is the element where the next call puts its own count.
  if (length >= 1 && length <= static_cast<int64_t>(faces.size())) faces[static_cast<std::size_t>(length - 1)] = count + 1;
  if (ws.change_ws_array_length(run::ws_slot::boundary_face_nodes, 2)) {
    std::span<int32_t> grown = ws.array(run::ws_slot::boundary_face_nodes);
    std::fill(grown.end() - 2, grown.end(), 0);
  }
  nodes_ = part::node_arrays_of(ws, nodes_.ni, nodes_.nj, nodes_.nk);
}

// The order of the steps matters. Materials come first, because append_nodes tests them and may
// overwrite coordinates that the material remap reads. The nodes come next, because the boundary
// faces depend on blocked_nodes_ and the brick records take their node numbers from the status
// array. A flagged block is walked with j descending, which turns its left-handed cells.
int super_block_writer::write_solid_block(const reduced_box& b, bool flagged) {
  const int32_t step = flagged ? -1 : 1;
  const int32_t j_first = flagged ? b[4] : b[1];
  const int32_t j_last = flagged ? b[1] : b[4];
  part::element_corner_offsets offsets;
  (void)part::apply_element_orientation(lists(), rc_.io, b, 1, offsets);
  const int32_t ci = b[3] - b[0], cj = b[4] - b[1], ck = b[5] - b[2];
  // The cell whose lowest corner is (i, j, k), j ascending. A descending
  // block's cell at j spans j-1..j: its lowest j is j - 1.
  const auto cell_index = [&](int32_t i, int32_t jlow, int32_t k) {
    // In a block of 4 by 3 by 2 cells, the cell at offsets (1, 2, 1) has index (1 * 3 + 2) * 4 + 1
    // = 21. The index goes by the lowest j in both directions of writing, so the materials are
    // stored alike for turned and unturned blocks.
    return static_cast<std::size_t>((int64_t{k - b[2]} * cj + (jlow - b[1])) * ci + (i - b[0]));
  };
  const auto corner_positions = [&](int32_t i, int32_t j, int32_t k) {
    std::array<std::size_t, 8> at{};
    for (std::size_t c = 0; c < 8; ++c) {
      // The j offset follows the written direction: in a descending block the cell at j = 5 has
      // its corners at j = 5 and j = 4. The mirrored offset is what reverses the cell's
      // handedness.
      at[c] = nodes_.node_position(i + offsets.di[c], j + step * offsets.dj[c], k + offsets.dk[c]);
    }
    return at;
  };
  std::vector<int32_t> materials(static_cast<std::size_t>(ci) * cj * ck);
  std::vector<material_box> boxes;
  // The list is read once here, before the workers start, so they share only the finished boxes.
  // The remap needs the cell's coordinates and is kept to the serial branch; the order of the two
  // conditions leaves the list unread in that case.
  if (st_.options.mtv_defined_flag != 1 && read_material_boxes(boxes)) {
    // Only material records: each cell's material is the last that holds it,
    // found on the workers plane by plane.
    run::for_each_row_chunk(run::resolve_thread_count(rc_.thread_count), ck, 1, [&](int32_t first, int32_t last) {
      for (int32_t k = b[2] + first; k < b[2] + last; ++k) {
        for (int32_t jlow = b[1]; jlow < b[4]; ++jlow) {
          for (int32_t i = b[0]; i < b[3]; ++i) {
            int32_t m = st_.options.part_material_number;
            const reduced_box cell{i, jlow, k, i + 1, jlow + 1, k + 1};
            // No early exit, since later records win: if a record of material 3 and a later one of
            // material 5 both contain the cell, it gets 5. A cell in none keeps the part's
            // material.
            for (const material_box& r : boxes) {
              if (part::region_contains_box(r.box, cell)) m = r.material;
            }
            materials[cell_index(i, jlow, k)] = m;
          }
        }
      }
    });
  } else {
    // Serial and in written order, because each look-up moves the shared list and hands its
    // thickness and third property on to the next cell. The values left after the last cell are
    // the ones a later flat block starts from.
    for (int32_t k = b[2]; k < b[5]; ++k) {
      for (int32_t jj = 0; jj < cj; ++jj) {
        const int32_t j = j_first + step * jj;
        const int32_t jlow = std::min(j, j + step);
        for (int32_t i = b[0]; i < b[3]; ++i) {
          // The cell's box takes the lowest j so that its bounds ascend, while the corners start
          // from the written j.
          materials[cell_index(i, jlow, k)] = cell_material({i, jlow, k, i + 1, jlow + 1, k + 1}, corner_positions(i, j, k));
        }
      }
    }
  }
  if (const int s = append_nodes(b, j_first, j_last, step, &materials); s != 0) return s;
  record_boundary_faces(b, table_reduced_, blocked_nodes_);

  // The records of a stretch of k planes are built on the workers (a record
  // reads only the materials and the node numbers), then counted and appended
  // in order.
  const int32_t mtv = st_.options.mtv_defined_flag != 0 ? 1 : 0;
  const int32_t threads = run::resolve_thread_count(rc_.thread_count);
  const int64_t plane_cells = int64_t{ci} * cj;
  // Limits the records held in memory at once: planes of 30000 cells go 2 at a time, as 65536 /
  // 30000 = 2, and a plane of more than 65536 cells still goes alone. The inner maximum avoids a
  // division by zero.
  const auto stretch_planes = static_cast<int32_t>(std::max<int64_t>(1, records_per_stretch / std::max<int64_t>(plane_cells, 1)));
  std::vector<run::element_record> records;
  for (int32_t k0 = b[2]; k0 < b[5]; k0 += stretch_planes) {
    const int32_t planes = std::min(stretch_planes, b[5] - k0);
    records.resize(static_cast<std::size_t>(planes * plane_cells));
    std::vector<int64_t> plane_faces(static_cast<std::size_t>(planes), 0);
    // Starting from the present highest material means that a plane with lower numbers leaves the
    // total unchanged when the results are merged.
    std::vector<int32_t> plane_highest(static_cast<std::size_t>(planes), rc_.counts.highest_material);
    // Fixed before the workers start and before the count is raised, so a brick's number follows
    // from its place in the stretch alone: first_brick + e + 1.
    const int32_t first_brick = rc_.counts.brick_count;
    run::for_each_row_chunk(threads, planes, 1, [&](int32_t first_plane, int32_t last_plane) {
      for (int32_t p = first_plane; p < last_plane; ++p) {
        const int32_t k = k0 + p;
        int64_t faces = 0;
        int32_t highest = plane_highest[static_cast<std::size_t>(p)];
        // Each plane begins at its own offset, so the workers fill separate parts of the records.
        // Within a plane e runs in written order, which for a descending block differs from the
        // index into the materials.
        std::size_t e = static_cast<std::size_t>(p * plane_cells);
        // Neighbouring cells in the materials, one step along i, the written j and k.
        const int64_t along_j = int64_t{step} * ci, along_k = int64_t{ci} * cj;
        for (int32_t jj = 0; jj < cj; ++jj) {
          const int32_t j = j_first + step * jj;
          const int32_t jlow = std::min(j, j + step);
          // Worked out once a row: neighbours along i are consecutive node positions, so the other
          // cells of the row add only their distance from b[0].
          const std::array<std::size_t, 8> row_corners = corner_positions(b[0], j, k);
          auto cell = static_cast<int64_t>(cell_index(b[0], jlow, k));
          const std::size_t row_lowest = nodes_.node_position(b[0], jlow, k);
          for (int32_t i = b[0]; i < b[3]; ++i, ++e, ++cell) {
            const int32_t m = materials[static_cast<std::size_t>(cell)];
            const auto differs = [&](int64_t offset) {
              return materials[static_cast<std::size_t>(cell + offset)] != m ? 1 : 0;
            };
            // A side is 1 on the block's boundary or where the neighbour has another material. The
            // boundary is tested first, which keeps differs from reading outside the materials.
            // Low and high j follow the written direction, so in a descending block j_low is the
            // side of highest j.
            const int32_t k_low = (k == b[2] ? 1 : differs(-along_k)) | mtv;
            const int32_t k_high = (k == b[5] - 1 ? 1 : differs(along_k)) | mtv;
            const int32_t j_low = (jj == 0 ? 1 : differs(-along_j)) | mtv;
            const int32_t j_high = (jj == cj - 1 ? 1 : differs(along_j)) | mtv;
            const int32_t i_low = (i == b[0] ? 1 : differs(-1)) | mtv;
            const int32_t i_high = (i == b[3] - 1 ? 1 : differs(1)) | mtv;
            // The first cell of a block of one material, with at least two cells each way, has its
            // three low sides set: 32 + 8 + 2 = 42. An inner cell has 0 and a block of a single
            // cell 63. The first cell's block mark is added on top.
            const int32_t code = 32 * k_low + 16 * k_high + 8 * j_low + 4 * j_high + 2 * i_low + i_high;
            const bool opens_block = k == b[2] && jj == 0 && i == b[0];
            run::element_record& record = records[e];
            const auto di = static_cast<std::size_t>(i - b[0]);
            for (std::size_t c = 0; c < 8; ++c) record[c] = nodes_.status[row_corners[c] + di];
            record[8] = m;
            record[9] = code + (opens_block ? block_start_mark : 0);
            // A side between two materials is set in both cells, so it counts twice.
            faces += k_low + k_high + j_low + j_high + i_low + i_high;
            highest = std::max(highest, m);
            const std::size_t lowest = row_lowest + di;
            // Brick numbers from 1, stored at the cell's lowest node. Different cells have
            // different lowest nodes, so the workers do not collide.
            if (lowest < ctx_.scratch_a.size()) ctx_.scratch_a[lowest] = first_brick + static_cast<int32_t>(e) + 1;
          }
        }
        plane_faces[static_cast<std::size_t>(p)] = faces;
        plane_highest[static_cast<std::size_t>(p)] = highest;
      }
    });
    // Raised only after the workers are done, since the next stretch takes its first_brick from
    // here.
    rc_.counts.brick_count += static_cast<int32_t>(records.size());
    for (std::size_t p = 0; p < plane_faces.size(); ++p) {
      rc_.counts.face_count += static_cast<int32_t>(plane_faces[p]);
      rc_.counts.highest_material = std::max(rc_.counts.highest_material, plane_highest[p]);
    }
    if (const int s = rc_.scratch.bricks.append_all(records); s != 0) return s;
  }
  return 0;
}

// Writes one shell a cell, in serial, as the surface intersections and the record appends go
// through shared state. The nodes are appended first because the shells read their numbers from
// the status array. Thickness and third property come from current_ as the last solid cell look-up
// left them, or from the part's options if there was none.
int super_block_writer::write_flat_block(const reduced_box& b) {
  part::element_corner_offsets offsets;
  (void)part::apply_element_orientation(lists(), rc_.io, b, 1, offsets);
  if (const int s = append_nodes(b, b[1], b[4], 1, nullptr); s != 0) return s;
  if (format_ != autodyn_format) record_boundary_faces(b, table_reduced_, false);
  part::normal_orientation orientation;
  const bool has_reference = part::find_normal_orientation(lists(), b, orientation);
  part::write_vhg_records(ctx_, b, 1, rc_.counts.shell_count, shell_vhg_kind);
  const int32_t pair_surface = part::find_ssf_surface_number(lists(), b);
  // 1, 2 or 3 for i, j or k. The directions are tested from k down, so a box flat in several is
  // treated as flat in the highest of them.
  const int32_t flat = b[5] == b[2] ? 3 : (b[4] == b[1] ? 2 : 1);
  // The last cell in each direction; on the flat one the bound itself, so that loop runs once.
  // Bounds 1, 1, 5, 4, 3, 5 give ends 3, 2, 5 and so 3 * 2 = 6 shells.
  const std::array<int32_t, 3> end{flat == 1 ? b[3] : b[3] - 1, flat == 2 ? b[4] : b[4] - 1,
                                   flat == 3 ? b[5] : b[5] - 1};
  // One array for each flat direction, so shells of different directions that share a lowest node
  // keep separate entries.
  std::span<int32_t> numbers = flat == 1 ? ctx_.scratch_a : (flat == 2 ? ctx_.scratch_b : ctx_.scratch_c);
  int32_t material = st_.options.part_material_number;
  for (int32_t k = b[2]; k <= end[2]; ++k) {
    for (int32_t j = b[1]; j <= end[1]; ++j) {
      for (int32_t i = b[0]; i <= end[0]; ++i) {
        std::array<std::size_t, 4> at{};
        part::face_corner_coordinates corners;
        part::element_corner_points points;
        for (std::size_t c = 0; c < 4; ++c) {
          at[c] = nodes_.node_position(i + offsets.di[c], j + offsets.dj[c], k + offsets.dk[c]);
          corners.x[c] = points.x[c] = nodes_.x[at[c]];
          corners.y[c] = points.y[c] = nodes_.y[at[c]];
          corners.z[c] = points.z[c] = nodes_.z[at[c]];
        }
        int32_t m = st_.options.part_material_number;
        if (st_.options.mtv_defined_flag == 1) {
          if (!remap_) remap_.emplace(rc_, lists(), coordinate_kind_of(st_.copy.part_coordinate_kind));
          remap_->apply(points, i, j, k, flat, m);
        }
        material = m;
        // Two bits a side, -k +k -j +j -i +i from the most significant pair:
        // 2 on the flat direction's sides, 1 on the others at the ends of the loop.
        int32_t edge_code = 0;
        const std::array<int32_t, 3> at_low{i == b[0], j == b[1], k == b[2]};
        const std::array<int32_t, 3> at_high{i == end[0], j == end[1], k == end[2]};
        for (int32_t d = 3; d >= 1; --d) {
          const auto u = static_cast<std::size_t>(d - 1);
          const int32_t value = d == flat ? 2 : 1;
          const int32_t shift = 2 * (2 * (d - 1));  // the -side of direction d; +side one pair below
          // For a block flat in k, the first of several cells each way has both k sides at 2 and
          // its low j and i sides at 1: 2048 + 512 + 64 + 4 = 2628.
          edge_code |= (at_low[u] ? value : 0) << (shift + 2);
          edge_code |= (at_high[u] ? value : 0) << shift;
        }
        std::array<int32_t, 4> corner_nodes{};
        std::array<std::size_t, 4> order{0, 1, 2, 3};
        for (std::size_t c = 0; c < 4; ++c) corner_nodes[c] = nodes_.status[at[c]];
        if (has_reference && part::orient_face_by_point(corners, orientation.point, orientation.mode, 1.0f)) {
          // Swapping both pairs turns 1, 2, 3, 4 into 2, 1, 4, 3, the same quadrilateral walked
          // the other way round, which reverses its normal. order keeps the same exchange for the
          // thickness below.
          std::swap(corner_nodes[0], corner_nodes[1]);
          std::swap(corner_nodes[2], corner_nodes[3]);
          order = {1, 0, 3, 2};
        }
        // Each corner's thickness: the distance between the surface pair
        // along the corner's normal, in the order the nodes are written.
        std::array<float, 4> thickness{current_.thickness, current_.thickness, current_.thickness,
                                       current_.thickness};
        if (pair_surface > 0) {
          std::array<float, 4> x{}, y{}, z{};
          for (std::size_t c = 0; c < 4; ++c) {
            x[c] = corners.x[order[c]];
            y[c] = corners.y[order[c]];
            z[c] = corners.z[order[c]];
          }
          constexpr std::array<int32_t, 4> corner_list{1, 2, 3, 4};
          std::array<run::vector3, 4> normals{};
          (void)run::quad_corner_normals(x, y, z, corner_list, normals);
          for (std::size_t c = 0; c < 4; ++c) {
            thickness[c] = geometry::intersect_line_with_paired_surfaces(
                {rc_.ws, rc_.io}, {x[c], y[c], z[c]}, {normals[c][0], normals[c][1], normals[c][2]}, pair_surface,
                ctx_.mean_element_size);
          }
          // The intersection is given the work space, so the node views are taken again before the
          // next cell reads them.
          nodes_ = part::node_arrays_of(rc_.ws, nodes_.ni, nodes_.nj, nodes_.nk);
        }
        run::shell_record record{};
        std::copy(corner_nodes.begin(), corner_nodes.end(), record.begin());
        record[4] = material;
        record[5] = current_.third;
        // The bits of the float are kept in an integer field; a reader has to cast them back, not
        // convert them.
        for (std::size_t c = 0; c < 4; ++c) record[6 + c] = std::bit_cast<int32_t>(thickness[c]);
        record[10] = edge_code;
        rc_.counts.shell_count += 1;
        rc_.counts.shell_record_count += 1;
        const std::size_t lowest = nodes_.node_position(i, j, k);
        // Shell numbers are stored negative, which tells them from the positive brick numbers
        // written to scratch_a. The count was raised just above, so the first shell is -1 and not
        // 0.
        if (lowest < numbers.size()) numbers[lowest] = -rc_.counts.shell_count;
        if (const int s = rc_.scratch.shells.append(record); s != 0) return s;
      }
    }
  }
  return 0;
}

int super_block_writer::write_block(std::size_t n) {
  table_reduced_ = table_.boxes[n];
  const reduced_box b = full_box_of(st_.space, table_.boxes[n]);
  const int s = box_dimension(b) == 3 ? write_solid_block(b, table_.flagged[n]) : write_flat_block(b);
  if (s != 0) return s;
  // Saved only once the block is written, with the bounds regrouped by direction: i1, i2, j1, j2,
  // k1, k2.
  return save_super_block_record(rc_.io, rc_.comments, {b[0], b[3], b[1], b[4], b[2], b[5]});
}

}  // namespace

reduced_box full_box_of(const part::part_index_space& space, const reduced_box& reduced) {
  reduced_box full{};
  for (std::size_t a = 0; a < 6; ++a) {
    const std::size_t d = a % 3;
    const int32_t r = reduced[a];
    const auto& map = space.reduced_index_maps[d];
    // Bounds a and a + 3 share a direction's map, whose entries count by size alone: a map of 1,
    // -5, 9 takes reduced index 2 to 5. An index outside the map is passed through unchanged.
    full[a] = r >= 1 && static_cast<std::size_t>(r) <= map.size() ? std::abs(map[static_cast<std::size_t>(r - 1)]) : r;
  }
  return full;
}

local_range local_range_in_block(const reduced_box& block, bool flagged, const reduced_box& region) {
  local_range r{region[0] - block[0] + 1, region[3] - block[0] + 1, region[1] - block[1] + 1,
                region[4] - block[1] + 1, region[2] - block[2] + 1, region[5] - block[2] + 1};
  if (flagged) {
    // The mirrored block counts j from its top, so the region's two bounds change places and stay
    // ascending. In a block of j 3..10, the region 3..5 is 1..3 unturned and 10 - 5 + 1 = 6 to 10
    // - 3 + 1 = 8 turned.
    r[2] = block[4] - region[4] + 1;
    r[3] = block[4] - region[1] + 1;
  }
  return r;
}

std::vector<super_block_glue> find_super_block_glues(const part::part_index_space& space,
                                                     const super_block_table& table, int32_t first_sub_grid) {
  std::vector<super_block_glue> glues;
  const std::size_t n = table.boxes.size();
  std::vector<reduced_box> full(n);
  for (std::size_t a = 0; a < n; ++a) full[a] = full_box_of(space, table.boxes[a]);
  // Blocks that meet a block lie in its buckets: sort the blocks by i-min so
  // that the scan of later blocks stops at the first that starts beyond it.
  std::vector<std::size_t> by_i(n);
  for (std::size_t a = 0; a < n; ++a) by_i[a] = a;
  std::stable_sort(by_i.begin(), by_i.end(), [&](std::size_t p, std::size_t q) { return full[p][0] < full[q][0]; });
  std::vector<std::vector<std::size_t>> partners(n);
  for (std::size_t x = 0; x < n; ++x) {
    const std::size_t a = by_i[x];
    // Equality is kept because touching blocks are the ones to glue: after a block of i 1..5, one
    // starting at 5 is a candidate and one starting at 6 ends the scan.
    for (std::size_t y = x + 1; y < n && full[by_i[y]][0] <= full[a][3]; ++y) {
      const std::size_t b = by_i[y];
      // Filed under the lower table position, so a pair appears once. With the sort below, the
      // glues come out in table order whatever the i order was.
      partners[std::min(a, b)].push_back(std::max(a, b));
    }
  }
  for (std::size_t a = 0; a < n; ++a) {
    std::sort(partners[a].begin(), partners[a].end());
    const int32_t da = box_dimension(full[a]);
    for (std::size_t b : partners[a]) {
      if (box_dimension(full[b]) != da) continue;
      reduced_box meet{};
      bool apart = false;
      for (std::size_t d = 0; d < 3; ++d) {
        meet[d] = std::max(full[a][d], full[b][d]);
        meet[d + 3] = std::min(full[a][d + 3], full[b][d + 3]);
        apart = apart || meet[d] > meet[d + 3];
      }
      // Solids must meet in a face and flat blocks in a line. Solids of i 1..5 and 5..9 that
      // overlap in j and k meet in a box of dimension 2 and are glued; if they share only an edge
      // the dimension is 1 and they are not.
      if (apart || box_dimension(meet) != da - 1) continue;
      glues.push_back({local_range_in_block(full[a], table.flagged[a], meet), first_sub_grid + static_cast<int32_t>(a),
                       local_range_in_block(full[b], table.flagged[b], meet), first_sub_grid + static_cast<int32_t>(b)});
    }
  }
  return glues;
}

int write_super_blocks(const part::end_of_part_pass_context& ctx) {
  run::run_context& rc = ctx.rc;
  part::part_phase_state& st = ctx.st;
  const part::attribute_reader attributes(rc.ws, st.space, st.sizes.attribute_sections);
  super_block_table table;
  if (decompose_super_blocks({rc.ws, st.lists, st.space}, rc.io, attributes, table) != 0) {
    run::write_message(rc.io, " Hexforge internal TASCFLOW error");
    run::write_message(rc.io, " try specifying more or larger super blocks");
    run::end_run(rc.io, run::end_error);
    return 1;
  }
  // Asked before any block is written, so a lack of room ends the run with no block half recorded.
  if (!block_records_fit(rc.comments, table.count())) {
    run::write_message(rc.io, " error - saved comments cannot hold the super block records");
    run::end_run(rc.io, run::end_error);
    return 1;
  }
  // Read before the blocks save their own records, which would raise the count; block n of the
  // table is then sub-grid first_sub_grid + n, counting n from 0.
  const int32_t first_sub_grid = super_block_count(rc.comments) + 1;
  super_block_writer writer(ctx, table);
  // All blocks are oriented before any is written, because append_nodes can replace the
  // coordinates of nodes that a neighbouring block's vote reads. The glues need the flags too, as
  // their local j ranges depend on them.
  writer.orient_blocks();
  const std::vector<super_block_glue> glues = find_super_block_glues(st.space, table, first_sub_grid);
  for (std::size_t n = 0; n < table.boxes.size(); ++n) {
    if (const int s = writer.write_block(n); s != 0) return s;
  }
  const super_block_patch_context patches{rc, {rc.ws, st.lists, st.space}, table, first_sub_grid};
  if (const int s = write_super_block_glues(patches, glues); s != 0) return s;
  if (const int s = write_interface_patches(patches); s != 0) return s;
  if (const int s = write_named_region_patches(patches); s != 0) return s;
  return write_inlet_outlet_patches(patches);
}

}  // namespace hf::io
