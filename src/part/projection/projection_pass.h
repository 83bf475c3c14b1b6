// What the passes that move a part's nodes onto the surfaces of region list
// 8 share: the pass's view of the part (node arrays, maps, attribute codes,
// element order, coordinate kind), the records of list 8 in full indices,
// the gathering of the distinct surfaces that hold a box of nodes, and the
// move of one node to Cartesian coordinates and back.
//
// Region list 8 record as the passes read it (fields from 1):
//   FIELD  CONTENT
//   1-6    the region, full indices after region_to_full_indices
//   7-27   the surface description (surface_description)
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/intersection/surface_intersection.h"
#include "part/completion/later_subsystem_passes.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/surface_candidates/surface_candidate_table.h"

namespace hf::part {

struct projection_record {
    region_bound_block bounds{};  // full indices; 0 where a bound falls on a break
    surface_description surface{};
};

[[nodiscard]] geometry::surface_entry entry_of(std::span<const int32_t, surface_description_words> d);

// One pass's view of the part. The node views are those of the pass
// context: valid until a call that can move work-space arrays, which none of
// the projections makes.
class projection_pass {
 public:
    explicit projection_pass(const end_of_part_pass_context& ctx);

    run::run_context& rc() const { return ctx_.rc; }
    part_phase_state& state() const { return ctx_.st; }
    part_node_arrays& nodes() { return nodes_; }
    const attribute_reader& attributes() const { return attributes_; }
    int32_t element_order() const { return order_; }
    part_coordinate_kind coordinate_kind() const { return kind_; }
    bool is_curvilinear() const { return kind_ != part_coordinate_kind::cartesian; }
    float characteristic_length() const { return ctx_.mean_element_size; }
    const geometry::intersection_context& intersection() const { return intersection_; }
    const geometry::projection_context& projection() const { return intersection_.projection; }
    int32_t ni() const { return nodes_.ni; }
    int32_t nj() const { return nodes_.nj; }
    int32_t nk() const { return nodes_.nk; }
    // Full index of reduced index r of direction d (0 i, 1 j, 2 k); 0 for a
    // break or an index outside the direction.
    int32_t full_index(int d, int32_t r) const;
    int32_t reduced_count(int d) const;
    bool is_reduced(int d, int32_t f) const;

    // The records of list 8 that the skip rules take, in list order (the
    // walk leaves the list's cursor at its end).
    const std::vector<projection_record>& records();

    // The distinct surfaces of the records whose regions hold the box lo..hi
    // (full indices), gathered into table; a ninth is left out with its
    // warning. Returns the count.
    int32_t gather_surfaces(const std::array<int32_t, 3>& lo, const std::array<int32_t, 3>& hi,
                            surface_candidate_table& table);

    std::size_t at(int32_t i, int32_t j, int32_t k) const { return nodes_.node_position(i, j, k); }
    int32_t& status(int32_t i, int32_t j, int32_t k) { return nodes_.status[at(i, j, k)]; }
    geometry::point3 position(int32_t i, int32_t j, int32_t k) const {
        const std::size_t n = at(i, j, k);
        return {nodes_.x[n], nodes_.y[n], nodes_.z[n]};
    }
    void set_position(int32_t i, int32_t j, int32_t k, const geometry::point3& p) {
        const std::size_t n = at(i, j, k);
        nodes_.x.set(n, p[0]);
        nodes_.y.set(n, p[1]);
        nodes_.z.set(n, p[2]);
    }

    // The node's Cartesian position; in a cylinder or sphere part the node
    // is converted in place (its angles kept in store, 3 words) and must be
    // handed back with from_cartesian. as_status, when not 0, stands in for
    // the node's status during the conversions. Each touches only its own
    // node, so that workers may convert different nodes side by side.
    geometry::point3 to_cartesian(int32_t i, int32_t j, int32_t k, std::array<float, 3>& store, int32_t as_status = 0) {
        if (!is_curvilinear()) return position(i, j, k);
        return curvilinear_to_cartesian(i, j, k, store, as_status);
    }
    void from_cartesian(int32_t i, int32_t j, int32_t k, const geometry::point3& p, const std::array<float, 3>& store,
                        int32_t as_status = 0) {
        set_position(i, j, k, p);
        if (is_curvilinear()) curvilinear_from_cartesian(i, j, k, store, as_status);
    }
    // A grid line to Cartesian and back (store of 3 words a node).
    void line_to_cartesian_store(const grid_line& line, std::vector<float>& store);
    void line_from_cartesian_store(const grid_line& line, const std::vector<float>& store);

    // The mid-edge reset around a box (reset_region_node_flags, keep 0).
    void reset_mid_edges(int32_t i1, int32_t di1, int32_t j1, int32_t dj1, int32_t k1, int32_t dk1, int32_t i2,
                         int32_t di2, int32_t j2, int32_t dj2, int32_t k2, int32_t dk2);

 private:
    geometry::point3 curvilinear_to_cartesian(int32_t i, int32_t j, int32_t k, std::array<float, 3>& store,
                                              int32_t as_status);
    void curvilinear_from_cartesian(int32_t i, int32_t j, int32_t k, const std::array<float, 3>& store,
                                    int32_t as_status);

    const end_of_part_pass_context& ctx_;
    part_node_arrays nodes_;
    attribute_reader attributes_;
    int32_t order_ = 1;
    part_coordinate_kind kind_ = part_coordinate_kind::cartesian;
    geometry::intersection_context intersection_;
    std::vector<projection_record> records_;
    bool records_read_ = false;
};

// Averaged, two- and three-surface moves of a Cartesian point onto the
// first count entries of the table by the usual rule: 1 a plain
// projection, 2 and 3 the intersections with the budget and node given,
// more than three the mean of the feet.
void project_to_gathered_surfaces(projection_pass& pass, geometry::point3& p, const surface_candidate_table& table,
                                  int32_t count, int32_t budget, const geometry::projection_node& node,
                                  int32_t& warnings);

}  // namespace hf::part
