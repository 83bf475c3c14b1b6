// The operations of the display picture's attribute pictures, one case a
// group of pictures.
#include "graphics/attributes/display_item_pictures.h"

#include "graphics/attributes/boundary_velocity_pictures.h"
#include "graphics/attributes/element_axes_pictures.h"
#include "graphics/attributes/element_number_pictures.h"
#include "graphics/attributes/geometry_label_pictures.h"
#include "graphics/attributes/load_pictures.h"
#include "graphics/attributes/marked_item_pictures.h"
#include "graphics/attributes/merged_node_pictures.h"
#include "graphics/attributes/nodal_moment_picture.h"
#include "graphics/attributes/node_condition_pictures.h"
#include "graphics/attributes/node_number_pictures.h"
#include "graphics/attributes/node_set_pictures.h"
#include "graphics/attributes/outlet_pictures.h"
#include "graphics/attributes/part_label_pictures.h"
#include "graphics/attributes/segment_condition_pictures.h"
#include "graphics/attributes/shell_normal_pictures.h"
#include "graphics/attributes/spring_mass_pictures.h"
#include "graphics/attributes/face_outline_pictures.h"
#include "graphics/attributes/gluing_pictures.h"
#include "graphics/attributes/nodal_record_pictures.h"
#include "graphics/attributes/shell_edge_pictures.h"

namespace hf::graphics {

// Sends one display operation to the function that draws it, passing the graphics state and the
// call on unchanged. At most one picture function runs, and no state is kept between calls. Apart
// from one case that tests a word of the call, no input is checked here, so each picture function
// has to deal with what the call holds. Nothing is returned or reported, so a caller cannot tell
// an operation without a picture from one that was drawn.
void draw_display_item_picture(graphics_state& g, display_item_operation operation, const display_item_call& call) {
  using op = display_item_operation;
  // The labels are distinct and each group ends in a break, so the order of the cases has no
  // effect. A case added without its break would run the next picture as well.
  switch (operation) {
    // Surfaces and curves, moments, node conditions.
    case op::surfaces:
    case op::surface_points:
    case op::surface_edges:
    case op::curves:
    // These five operations share one function, which therefore also receives the operation to
    // tell them apart; the other pictures get only the state and the call. An operation added to
    // this group needs handling in that function too.
    case op::curve_points: display_geometry_labels(g, operation, call); break;
    case op::moments: display_moments(g, call); break;
    case op::constraints: display_constraint_nodes(g, call); break;
    case op::symmetry_plane_nodes: display_symmetry_plane_nodes(g, call); break;
    case op::joints: display_joints(g, call); break;
    case op::temperatures: display_temperature_nodes(g, call); break;

    // Segment conditions, loads and local constraints.
    case op::slide_surfaces: display_slide_surfaces(g, call); break;
    case op::thermal_boundaries: display_thermal_boundaries(g, call); break;
    case op::failure_symmetry_planes: display_failure_symmetry_plane(g, call); break;
    // The operation and its function have different names here, so a search for one does not find
    // the other.
    case op::interface_segments: display_boundary_segments(g, call); break;
    case op::pressures: display_pressure_loads(g, call); break;
    case op::nodal_loads: display_nodal_loads(g, call); break;
    // Separate from the constraints operation above, which has its own function; a change to one
    // does not reach the other.
    case op::local_constraints: display_local_constraints(g, call); break;

    // Element axes, node and element numbers, merged nodes, shell normals.
    case op::element_axes: display_element_local_axes(g, call); break;
    case op::node_numbers: display_node_numbers(g, call); break;
    case op::element_numbers: display_element_numbers(g, call); break;
    case op::quadratic_element_numbers: display_quadratic_element_numbers(g, call); break;
    case op::radiation_surface_numbers: display_radiation_surface_numbers(g, call); break;
    case op::merged_nodes: display_merged_nodes(g, call); break;
    case op::shell_normals: display_shell_normals(g, call); break;

    // Marked items, boundary velocities and outlets, parts, springs and
    // masses, node sets.
    case op::marked_elements: display_marked_elements(g, call); break;
    case op::marked_nodes: display_marked_nodes(g, call); break;
    case op::boundary_velocities: display_boundary_velocities(g, call); break;
    case op::inlets_outlets:
      // Only a told value of 1 draws. With another value the case still matches and leaves through
      // its break, so the picture is skipped silently and the parts case below is not entered.
      if (call.told == 1) display_outlets(g, call);
      break;
    case op::parts: display_parts(g, call); break;
    // One operation covers both springs and dampers; there is no separate case for dampers.
    case op::springs: display_springs_dampers(g, call); break;
    case op::point_masses: display_point_masses(g, call); break;
    case op::node_set: display_node_set(g, call); break;
    case op::ordered_node_set: display_ordered_node_set(g, call); break;

    // Face outlines, free edges and thickness, print blocks, profiles, ALE
    // smoothing, gluings.
    case op::print_blocks: display_element_print_blocks(g, call); break;
    case op::heat_generation: display_heat_generation(g, call); break;
    case op::brick_free_faces: display_brick_free_faces(g, call); break;
    case op::shell_free_edges: display_shell_free_edges(g, call); break;
    case op::shell_thickness: display_shell_thickness(g, call); break;
    case op::nodal_print_blocks: display_nodal_print_blocks(g, call); break;
    case op::temperature_profile: display_temperature_profile(g, call); break;
    case op::ale_smoothing: display_ale_smoothing(g, call); break;
    case op::gluings: display_gluings(g, call); break;

    // Listed by name although it does the same as default, which shows that the missing picture is
    // intended. Because default accepts the rest, an enumerator added without a case draws
    // nothing, and a compiler's usual warning about unhandled enumerators may stay silent.
    case op::reduced_indices:  // drawn by the display driver itself
    default:
      break;
  }
}

}  // namespace hf::graphics
