// View commands of the part phase: each reads its values, changes the view
// of the physical window, of the computational window or of both (as the
// target words choose) and asks for a redraw; the part's nodes and index
// lattice give the depths and screen extents that re-centring and fitting
// need.
#include "graphics/partview/part_view_commands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "graphics/display/part_reference_grid.h"
#include "graphics/view/depth_ranges.h"
#include "graphics/view/picture_centring.h"
#include "graphics/view/picture_extents.h"
#include "graphics/view/screen_extents.h"
#include "graphics/view/view_commands.h"
#include "graphics/view/view_projection.h"
#include "merge/merge_state.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/region_display_commands.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/settings/picture_setting_words.h"

namespace hf::graphics {
namespace part_view_detail {

constexpr float largest_perspective_degrees = 180.0f;
constexpr int32_t targets_changed_notice = 5;
// A middle depth at or below this counts as no depth at all: recentre_index_view then leaves the
// index centre where it is.
constexpr float lowest_depth = -3.16e18f;

// Lets one command carry several spellings; the first word that matches ends the search.
bool view_keyword_in(const std::string& keyword, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (run::keyword_is(keyword, w)) return true;
  }
  return false;
}

// A value in exponent form, 12 columns with five decimals (" 1.80000E+02").
std::string exponent_text(float v) {
  // The width in the format is a minimum, but a float cannot outgrow it by much: the longest form,
  // such as "-3.40282E+38", is exactly 12 characters, so 32 bytes hold the text without cutting
  // it.
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%12.5E", static_cast<double>(v));
  return text.data();
}

// The current part as the projections read it: its node arrays copied out
// of the work space, its liveness, attributes and index lattice. Without
// node arrays for the full counts, has_nodes() is false and nothing else
// may be used.
class part_view_scene {
 public:
  // The scene stays where it was built: the callbacks handed out by index_part() refer to its own
  // attribute reader, so any view taken from it must not be used after the scene is gone.
  part_view_scene(const part_view_scene&) = delete;
  part_view_scene& operator=(const part_view_scene&) = delete;
  explicit part_view_scene(part_picture_call& c)
      : counts_(c.st.sizes.full_index_counts),
        arrays_(part::node_arrays_of(c.rc.ws, counts_[0], counts_[1], counts_[2])),
        live_{arrays_.status, counts_[0], counts_[1], counts_[2], c.st.space},
        attributes_(c.rc.ws, c.st.space, c.st.sizes.attribute_sections),
        items_(attributes_),
        region_{live_, items_, c.rc.settings.element_order == 2 ? 2 : 1},
        coordinate_kind_(c.st.copy.part_coordinate_kind == 2 || c.st.copy.part_coordinate_kind == 3
                             ? c.st.copy.part_coordinate_kind
                             : 1),
        degrees_to_radians_(c.rc.constants.degrees_to_radians) {
    // The display flags are repacked here once, so that the fit and the index re-centring work
    // from the same set of hidden faces and edges.
    const part::region_display_flags flags = part::part_region_display_flags(c.rc.ws, c.st);
    masks_ = {flags.faces, flags.face_column_words, flags.edges, flags.edge_column_words};
    // The first factor is widened so that the whole product is formed in 64 bits: counts of 2000
    // on each axis give 8,000,000,000 nodes, which a 32-bit product could not hold.
    const int64_t n = int64_t{counts_[0]} * counts_[1] * counts_[2];
    // Each count is tested by itself because the product alone can mislead: counts of -2, -3 and 4
    // multiply to 24. The status array has to be long enough too, since the liveness tests are
    // built on it.
    has_nodes_ = counts_[0] >= 1 && counts_[1] >= 1 && counts_[2] >= 1 &&
                 static_cast<int64_t>(arrays_.x.size()) >= n && static_cast<int64_t>(arrays_.y.size()) >= n &&
                 static_cast<int64_t>(arrays_.z.size()) >= n && static_cast<int64_t>(arrays_.status.size()) >= n;
    // Leaves x_, y_ and z_ empty, so node_count() is 0 for a part without usable arrays.
    if (!has_nodes_) return;
    const auto count = static_cast<std::size_t>(n);
    x_.resize(count);
    y_.resize(count);
    z_.resize(count);
    // Only the first n entries are taken; the arrays may be longer than the part's full counts
    // require.
    for (std::size_t m = 0; m < count; ++m) {
      x_[m] = arrays_.x[m];
      y_[m] = arrays_.y[m];
      z_[m] = arrays_.z[m];
    }
  }

  bool has_nodes() const { return has_nodes_; }
  std::size_t node_count() const { return x_.size(); }
  const part_region& region() const { return region_; }
  // The faces and edges the region display commands hide or take.
  const region_masks& masks() const { return masks_; }
  part_grid_nodes grid() const { return {live_, attributes_, x_, y_, z_, coordinate_kind_, degrees_to_radians_}; }
  part_extent_nodes extent_nodes(int32_t part_shown) const { return {x_, y_, z_, coordinate_kind_, part_shown}; }
  std::array<int32_t, 3> reduced_counts() const { return live_.space.reduced_index_counts; }
  // Number of points of the reduced index lattice, for sizing projection arrays: reduced counts of
  // 5, 4 and 3 give 60. It is 0 as soon as one count is not positive, and the callers take that as
  // nothing to project.
  std::size_t lattice_size() const {
    const std::array<int32_t, 3> r = reduced_counts();
    return r[0] > 0 && r[1] > 0 && r[2] > 0 ? static_cast<std::size_t>(r[0]) * r[1] * r[2] : 0;
  }
  // Builds the description of the part that the computational window's projections read: the
  // reduced counts with their index maps, and the full node arrays those maps lead into. It refers
  // to this scene, so the scene has to outlive it.
  index_part_view index_part() const {
    index_part_view p;
    p.reduced_counts = reduced_counts();
    for (std::size_t d = 0; d < 3; ++d) {
      const auto& map = live_.space.reduced_index_maps[d];
      // The clamp keeps the span inside the map: a count above the map's size is cut to that size,
      // and a negative one gives an empty span.
      const auto used = static_cast<std::size_t>(std::clamp(p.reduced_counts[d], 0, static_cast<int32_t>(map.size())));
      p.reduced_maps[d] = std::span<const int32_t>(map.data(), used);
    }
    const part::attribute_reader& a = attributes_;
    // Only whether the reader's return value is non-zero is passed on, as 1 or 0; the code it
    // writes through the last argument is dropped. face_code below does the same.
    p.corner_code = [&a](int32_t i, int32_t j, int32_t k) {
      int32_t code = 0;
      return a.corner_attribute_code(i, j, k, code) != 0 ? 1 : 0;
    };
    p.face_code = [&a](int32_t d, int32_t i, int32_t j, int32_t k) {
      int32_t code = 0;
      return a.face_attribute_code(d, i, j, k, code) != 0 ? 1 : 0;
    };
    p.full_counts = counts_;
    p.coordinate_kind = coordinate_kind_;
    p.degrees_to_radians = degrees_to_radians_;
    p.node_x = x_;
    p.node_y = y_;
    p.node_z = z_;
    return p;
  }

 private:
  // The order of these members matters, because C++ initialises them as declared and not as the
  // constructor lists them: arrays_ needs counts_, live_ needs both, items_ needs attributes_, and
  // region_ needs live_ and items_. Moving one above something it is built from would make it read
  // an uninitialised member.
  std::array<int32_t, 3> counts_;
  part::part_node_arrays arrays_;
  part::live_test_context live_;
  part::attribute_reader attributes_;
  attribute_region_items items_;
  part_region region_;
  // Holds 1, 2 or 3: the constructor turns every other value of the part's coordinate kind into 1.
  int32_t coordinate_kind_ = 1;
  float degrees_to_radians_ = 0.0174532924f;
  bool has_nodes_ = false;
  region_masks masks_;
  std::vector<float> x_, y_, z_;
};

// The part's shown nodes projected through the view without perspective
// (screen x, screen y and the depth from the rotation centre); the nodes not
// shown lie at far_depth.
struct flat_projection {
  std::vector<float> u, v, w;
  physical_view_matrix matrix;
};
// Works on a copy of the view, so the perspective angle the user set is still there for the next
// picture. Besides the node positions it leaves the view matrix in out.matrix, which
// fit_physical_view goes on using.
void project_part_flat(const physical_view_state& view, const part_view_scene& scene, flat_projection& out) {
  physical_view_state flat = view;
  flat.perspective_angle = 0.0f;
  out.u.assign(scene.node_count(), 0.0f);
  out.v.assign(scene.node_count(), 0.0f);
  // Prefilled so that a node the projection does not write still has a depth that marks it as not
  // shown.
  out.w.assign(scene.node_count(), far_depth);
  // A scratch picture that the grid builder requires; only the arrays and the matrix are kept, and
  // the picture is dropped on return.
  const auto picture = std::make_unique<prepared_picture>();
  // The vertical array goes before the horizontal one, so v receives screen y and u screen x. Both
  // are float vectors, so the compiler would not notice an exchange.
  build_part_reference_grid(flat, out.matrix, *picture, scene.grid(), out.v, out.u, out.w);
}

// Before the first rotation after a move, the rotation centre goes to the
// middle depth of the part's shown items (left where it is when none is in
// front of the eye); a fixed view keeps the request for later.
void recentre_physical_view(part_picture_call& c, const part_view_scene& scene) {
  physical_view_state& view = c.pc.g.view;
  // A fixed view returns before the flag is cleared, which is what keeps the request alive until a
  // rotation that follows the release.
  if (view.centre_moved_flag != 1 || view.shift_mode != 0) return;
  if (scene.has_nodes()) {
    flat_projection p;
    project_part_flat(view, scene, p);
    depth_range r;
    part_region_depth_range(scene.region(), p.u, p.v, p.w, {}, 0, screen_window{}, r);
    // A maximum below the minimum is replaced by the minimum, so the average is that one depth.
    // Otherwise the middle is taken: depths 2 and 6 move the centre to 4.
    if (r.maximum < r.minimum) r.maximum = r.minimum;
    if (r.minimum < huge_real) move_centre_to_depth(view, (r.minimum + r.maximum) / 2.0f);
  }
  // Cleared even when no depth was found, so later rotations do not project the part again until
  // the flag is next set.
  view.centre_moved_flag = 0;
}

// The computational window's counterpart of recentre_physical_view: it answers the request that
// move() leaves in index_view_recentre_pending. It projects the lattice in its present orientation
// and moves the centre to the depth part_depth_range returns for the faces and edges the masks
// leave. There is no test for a fixed view here.
void recentre_index_view(part_picture_call& c, const part_view_scene& scene) {
  if (c.state.index_view_recentre_pending != 1) return;
  index_view_state& iv = c.state.index_view;
  const std::size_t n = scene.lattice_size();
  if (scene.has_nodes() && n > 0) {
    const std::array<int32_t, 3> r = scene.reduced_counts();
    std::vector<float> y(n, 0.0f), x(n, 0.0f), d(n, 0.0f);
    project_index_grid_view(iv, scene.index_part(), r[0], r[1], r[2], iv.index_rotation, y, x, d,
                            iv.index_axis_scales, iv.index_zoom_factor);
    const float m = part_depth_range(scene.region(), y, x, d, scene.masks());
    if (m > lowest_depth) move_index_centre_to_depth(iv, m);
  }
  // The request is used up whether or not the centre moved, also for a part without nodes or
  // lattice.
  c.state.index_view_recentre_pending = 0;
}

// center, physical window: the centre and zoom fitted to the screen box of
// the part, the faces of the last "elm", the shown finished parts, surfaces
// and 3D curves.
void fit_physical_view(part_picture_call& c, const part_view_scene& scene) {
  physical_view_state& view = c.pc.g.view;
  run::work_space& ws = c.rc.ws;
  // The finished parts, surfaces and curves are measured through this copy without perspective, to
  // agree with the part's own nodes, which project_part_flat flattens in the same way.
  physical_view_state flat = view;
  flat.perspective_angle = 0.0f;
  screen_box box;
  flat_projection p;
  if (scene.has_nodes()) {
    project_part_flat(view, scene, p);
    screen_extent_of_part(scene.region(), {p.u, p.v, p.w}, scene.masks(), c.state.part_shown_flag, box);
    // The faces the last "elm" found.
    if (c.st.elm_selection_count > 0) {
      screen_extent_of_part_quads({p.u, p.v, p.w}, ws.array(run::ws_slot::picture_items), c.st.elm_selection_count,
                                  box);
    }
  } else {
    // Without nodes nothing has filled p.matrix yet, but the outlines, surfaces, curves and the
    // final fit all read it, so it is made here from the same flat view.
    rebuild_view_matrix(flat, flat.axis_scales, p.matrix);
  }
  // The global node table holds the finished parts' coordinates; while it is empty there are no
  // outlines to measure.
  const merge::node_table_view nodes = merge::global_node_table(c.rc);
  if (nodes.node_count > 0) {
    std::array<std::vector<float>, 3> xyz;
    for (int a = 0; a < 3; ++a) {
      const std::span<const int32_t> block = nodes.block(a);
      xyz[static_cast<std::size_t>(a)].resize(block.size());
      // The table keeps each coordinate as the bit pattern of a float in an integer word, so the
      // bits are reinterpreted and not converted: the word 1065353216 stands for 1.0.
      for (std::size_t k = 0; k < block.size(); ++k) xyz[static_cast<std::size_t>(a)][k] = std::bit_cast<float>(block[k]);
    }
    screen_extent_of_part_outlines(xyz[0], xyz[1], xyz[2], ws.array(run::ws_slot::boundary_face_nodes),
                                   ws.array(run::ws_slot::part_ranges), flat, p.matrix, box);
  }
  screen_extent_of_shown_surfaces(flat, p.matrix, ws, box);
  screen_extent_of_shown_curves(flat, p.matrix, ws, box);
  (void)fit_view_to_screen_box(view, p.matrix, box);
}

// center, computational window: the lattice's faces and edges in parallel.
void fit_index_view(part_picture_call& c, const part_view_scene& scene) {
  index_view_state& iv = c.state.index_view;
  const std::size_t n = scene.lattice_size();
  // With nothing to measure, the index view keeps its centre and zoom.
  if (!scene.has_nodes() || n == 0) return;
  const std::array<int32_t, 3> r = scene.reduced_counts();
  // Depths start at far_depth here, whereas recentre_index_view starts them at 0.
  std::vector<float> y(n, 0.0f), x(n, 0.0f), d(n, far_depth);
  project_index_grid_3d(iv, scene.index_part(), r[0], r[1], r[2], iv.index_rotation, y, x, d, iv.index_axis_scales,
                        0.0f, iv.index_zoom_factor);
  run::extent_box box;
  // This call takes x before y, the reverse of the projection call above.
  index_lattice_extent(scene.region(), x, y, d, scene.masks(), box);
  (void)fit_index_view_to_box(iv, box.min, box.max);
}

// One object serves one command. It keeps only a reference to the call, so the call must outlive
// it, and the target words are read from the state each time they are asked for. A method that
// cannot read a value returns end_call; a value that is refused is reported and still returns
// redraw_check.
class part_view_command {
 public:
  explicit part_view_command(part_picture_call& c) : c_(c) {}

  part_command_exit run(const std::string& keyword);

 private:
  run::command_io& io() { return c_.rc.io; }
  // The two target words are independent, and "both" sets them together, so a method that serves
  // both windows tests each in turn and not one as the opposite of the other.
  bool physical() const { return c_.state.picture_target_physical == 1; }
  bool computational() const { return c_.state.picture_target_computational == 1; }
  physical_view_state& view() { return c_.pc.g.view; }
  index_view_state& index_view() { return c_.state.index_view; }
  // Marks the pictures as out of date. scale() and rotation_centre() go through
  // request_picture_update() instead.
  void view_changed() { c_.rc.pictures.picture_update_word = 1; }
  // False when no value could be read: the call ends.
  bool read_real(std::string_view prompt, float& value) {
    // The reader also returns an integer form of the number, which no view command needs.
    int32_t whole = 0;
    return run::read_number(io(), prompt, value, whole) == 0;
  }

  part_command_exit set_targets(int32_t physical, int32_t computational);
  part_command_exit perspective();
  part_command_exit scale(int32_t axis);
  part_command_exit rotate(int32_t axis);
  part_command_exit rotation_centre();
  part_command_exit fit();
  part_command_exit move(pan_direction direction);
  part_command_exit zoom(bool in);
  part_command_exit restore();

  part_picture_call& c_;
};

// Only later commands are affected: neither view is changed and no picture update is requested
// here. The notice goes out only when windows are enabled and a hook has been set.
part_command_exit part_view_command::set_targets(int32_t physical, int32_t computational) {
  c_.state.picture_target_physical = physical;
  c_.state.picture_target_computational = computational;
  if (io().windows_enabled != 0 && io().hooks.set_output_state) io().hooks.set_output_state(targets_changed_notice);
  return part_command_exit::redraw_check;
}

// angle  degrees
part_command_exit part_view_command::perspective() {
  float v = 0.0f;
  if (!read_real(" angle of perspective:", v)) return part_command_exit::end_call;
  if (v < 0.0f) {
    run::write_message(io(), " error - angle of perspective " + exponent_text(v) + " must be non-negative");
    return part_command_exit::redraw_check;
  }
  // Written as a negated comparison so that a NaN, which passes the test for negative values
  // above, is refused here.
  if (!(v < largest_perspective_degrees)) {
    run::write_message(io(), " error - angle of perspective " + exponent_text(v) + " must be less than 180");
    return part_command_exit::redraw_check;
  }
  // The angle is typed in degrees and kept in radians: 90 becomes about 1.5708. Each targeted
  // window has its own angle, so the two can differ.
  const float a = v * c_.rc.constants.degrees_to_radians;
  if (physical()) {
    view().perspective_angle = a;
    view_changed();
  }
  if (computational()) {
    index_view().index_perspective_angle = a;
    view_changed();
  }
  return part_command_exit::redraw_check;
}

// scal | scale | xscl | xscale | yscl | yscale | zscl | zscale  factor
part_command_exit part_view_command::scale(int32_t axis) {
  // Indexed by axis: 0 for the plain scale words, 1 to 3 for x, y and z. The same number is handed
  // on to scale_view.
  static constexpr std::string_view prompts[] = {" scale factor:", " x-scale factor:", " y-scale factor:",
                                                 " z-scale factor:"};
  float v = 0.0f;
  if (!read_real(prompts[axis], v)) return part_command_exit::end_call;
  // Refuses zero and negative factors and, through the negation, NaN as well.
  if (!(v > 0.0f)) {
    run::write_message(io(), " error - scale factor " + exponent_text(v) + " must be positive");
    return part_command_exit::redraw_check;
  }
  // The factor goes to the physical view whichever windows are the targets.
  scale_view(view(), axis, v);
  c_.rc.pictures.request_picture_update();
  return part_command_exit::redraw_check;
}

// rx | ry | rz  degrees
part_command_exit part_view_command::rotate(int32_t axis) {
  float degrees = 0.0f;
  if (!read_real(" angle of rotation:", degrees)) return part_command_exit::end_call;
  // The conditions of the two re-centring functions are tested here first, because building a
  // scene copies every node of the part; a run of rotations with no move between them then never
  // pays for it.
  const bool recentre_physical = physical() && view().centre_moved_flag == 1 && view().shift_mode == 0;
  const bool recentre_index = computational() && c_.state.index_view_recentre_pending == 1;
  if (recentre_physical || recentre_index) {
    const part_view_scene scene(c_);
    // Re-centring has to come before the turn: the middle depth is measured along the present line
    // of sight, and the rotation below changes that direction.
    if (recentre_physical) recentre_physical_view(c_, scene);
    if (recentre_index) recentre_index_view(c_, scene);
  }
  // Each window has its own rotation matrix, so with both as targets the same angle is applied
  // once to each. Axes are numbered 1 to 3 for x, y and z.
  if (physical()) rotate_view_about_axis(view().view_rotation, axis, degrees);
  if (computational()) rotate_view_about_axis(index_view().index_rotation, axis, degrees);
  view_changed();
  return part_command_exit::redraw_check;
}

// trans  x y z
part_command_exit part_view_command::rotation_centre() {
  static constexpr std::string_view prompts[] = {" x-center of rotation:", " y-center of rotation:",
                                                 " z-center of rotation:"};
  for (std::size_t a = 0; a < 3; ++a) {
    float value = 0.0f;
    if (!read_real(prompts[a], value)) return part_command_exit::end_call;
    view().rotation_centre[a] = value;
  }
  // Reached only when all three coordinates have been read; a call that ends early requests no
  // picture.
  c_.rc.pictures.request_picture_update();
  return part_command_exit::redraw_check;
}

// center
part_command_exit part_view_command::fit() {
  // One scene serves both fits, so the nodes are copied once even when both windows are targets.
  const part_view_scene scene(c_);
  if (physical()) fit_physical_view(c_, scene);
  if (computational()) fit_index_view(c_, scene);
  view_changed();
  return part_command_exit::redraw_check;
}

// u | ytrans | d | l | r | xtrans  distance
part_command_exit part_view_command::move(pan_direction direction) {
  // Indexed by the direction's value less one, so the enumerators have to run from 1 in the order
  // up, down, left, right.
  static constexpr std::string_view prompts[] = {" distance up:", " distance down:", " distance left:",
                                                 " distance right:"};
  float t = 0.0f;
  if (!read_real(prompts[static_cast<int32_t>(direction) - 1], t)) return part_command_exit::end_call;
  // The physical pan comes first because it can be refused: the early return then leaves the
  // computational window unmoved too, and no redraw is requested.
  if (physical() && !pan_view(view(), direction, t)) {
    run::write_message(io(), run::pan_out_of_range_message(t));
    return part_command_exit::redraw_check;
  }
  if (computational()) {
    pan_index_view(index_view(), direction, t);
    // The next rotate() that targets the computational window finds this and re-centres before
    // turning.
    c_.state.index_view_recentre_pending = 1;
  }
  view_changed();
  return part_command_exit::redraw_check;
}

// zf | zb  factor
part_command_exit part_view_command::zoom(bool in) {
  float v = 0.0f;
  if (!read_real(in ? " zoom factor:" : " reciprical zoom factor:", v)) return part_command_exit::end_call;
  // Also protects the reciprocal below from a zero divisor, and refuses NaN.
  if (!(v > 0.0f)) {
    run::write_message(io(), " error - illegal zoom factor");
    return part_command_exit::redraw_check;
  }
  // Zooming back is zooming in by the reciprocal: "zb" with 4 gives a factor of 0.25.
  const float factor = in ? v : 1.0f / v;
  // The new zooms are worked out in local copies and stored only after every targeted window has
  // passed its limit test. With both as targets, either both change or neither does.
  float physical_zoom = view().zoom_factor, index_zoom = index_view().index_zoom_factor;
  if ((physical() && !run::zoom_within_limits(physical_zoom, factor, physical_zoom)) ||
      (computational() && !run::zoom_within_limits(index_zoom, factor, index_zoom))) {
    // The message quotes the number as typed, not the reciprocal used for "zb".
    run::write_message(io(), run::zoom_out_of_range_message(v));
    return part_command_exit::redraw_check;
  }
  if (physical()) view().zoom_factor = physical_zoom;
  if (computational()) index_view().index_zoom_factor = index_zoom;
  view_changed();
  return part_command_exit::redraw_check;
}

// rest | restore
part_command_exit part_view_command::restore() {
  // The extent is worked out anew only when restore_view returns true; otherwise its own reset of
  // the view is all that happens.
  if (physical() && restore_view(view())) set_part_view_from_extent(c_);
  if (computational()) {
    index_view_state& iv = index_view();
    iv.index_zoom_factor = 1.0f;
    iv.index_rotation = identity_matrix;
    // The window scale is set again from the reduced lattice counts, so the reset suits the size
    // of the current part.
    set_index_window_scale(iv, c_.st.space.reduced_index_counts);
    // Drops a request left by an earlier move, so the next rotation turns about the centre as the
    // reset left it.
    c_.state.index_view_recentre_pending = 0;
  }
  view_changed();
  return part_command_exit::redraw_check;
}

// Tries the words in turn. No word appears in two tests, so their order does not affect the
// result, and an unmatched keyword returns before any state is touched.
part_command_exit part_view_command::run(const std::string& keyword) {
  const auto is = [&keyword](std::initializer_list<std::string_view> words) { return view_keyword_in(keyword, words); };
  if (is({"comp"})) return set_targets(0, 1);
  if (is({"phys"})) return set_targets(1, 0);
  if (is({"both"})) return set_targets(1, 1);
  if (is({"angle"})) return perspective();
  if (is({"scal", "scale"})) return scale(0);
  if (is({"xscl", "xscale"})) return scale(1);
  if (is({"yscl", "yscale"})) return scale(2);
  if (is({"zscl", "zscale"})) return scale(3);
  if (is({"rx"})) return rotate(1);
  if (is({"ry"})) return rotate(2);
  if (is({"rz"})) return rotate(3);
  if (is({"trans"})) return rotation_centre();
  if (is({"center"})) return fit();
  if (is({"fix"})) {
    // Fixing and releasing act on the physical view whatever the targets are, and request no new
    // picture.
    fix_view(view());
    return part_command_exit::redraw_check;
  }
  if (is({"unfix"})) {
    unfix_view(view());
    return part_command_exit::redraw_check;
  }
  if (is({"rest", "restore"})) return restore();
  if (is({"u", "ytrans"})) return move(pan_direction::up);
  if (is({"d"})) return move(pan_direction::down);
  if (is({"l"})) return move(pan_direction::left);
  if (is({"r", "xtrans"})) return move(pan_direction::right);
  if (is({"zf"})) return zoom(true);
  if (is({"zb"})) return zoom(false);
  return part_command_exit::not_mine;
}

}  // namespace part_view_detail

part_command_exit run_part_view_command(part_picture_call& c, const std::string& keyword) {
  part_view_detail::part_view_command command(c);
  return command.run(keyword);
}

// Collects one box in model coordinates and sets the view up from it. With node arrays the box
// comes from the current part together with the listed items; without them
// compute_merge_view_extent makes it from the items alone. The surfaces' extent then widens it.
void set_part_view_from_extent(part_picture_call& c) {
  run::work_space& ws = c.rc.ws;
  const extent_items items{.surface_table = ws.array(run::ws_slot::surface_table),
                           .surface_index = ws.array(run::ws_slot::surface_index),
                           .curve_records = ws.array(run::ws_slot::curve3d_records),
                           .part_ranges = ws.array(run::ws_slot::part_ranges),
                           .part_values = ws.array(run::ws_slot::part_values),
                           .current_part = c.rc.state.get_state_word(run::state_word::parts_started),
                           .extend_by_point_sets = {},
                           .extend_by_surface_record = {}};
  run::extent_box box;
  {
    // The inner block ends the scene's life early, releasing its copies of the node coordinates
    // before the surfaces are measured.
    const part_view_detail::part_view_scene scene(c);
    if (scene.has_nodes()) {
      compute_part_extent(scene.region(), scene.extent_nodes(c.state.part_shown_flag), items, box);
    } else {
      compute_merge_view_extent(items, box);
    }
  }
  // The callback is optional; without it the box stays as computed above.
  if (c.state.compute_surface_view_extent) {
    const run::extent_box surfaces = c.state.compute_surface_view_extent(0);
    // The union of the two boxes: x from 0 to 4 joined with surfaces from -1 to 3 becomes -1 to 4.
    for (std::size_t a = 0; a < 3; ++a) {
      box.min[a] = std::min(box.min[a], surfaces.min[a]);
      box.max[a] = std::max(box.max[a], surfaces.max[a]);
    }
  }
  // The flag is written on every call, so a usable extent also clears a 1 left by an earlier empty
  // one.
  c.state.extent_defaulted_flag = set_view_from_model_box(c.pc.g.view, box.min, box.max) ? 1 : 0;
}

}  // namespace hf::graphics
