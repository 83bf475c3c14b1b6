// Work-space slots: the one list of the numbered arrays of the work space,
// each with its one name, the library that owns its layout, and its words a
// record. Every library addresses the work space through `ws_slot`; a new
// array gets a row in the table below and an enumerator, in slot order.
//
// Words a record: 0 where the array holds no fixed-size records (packed
// bits, linked cells, program codes, scratch). View: the header that draws
// the record layout, where two libraries read it.
//
// SLOT  NAME                             OWNER     WORDS  CONTENT
//   1   part_x                           part        1    x, r or rho of the part's nodes (32-bit reals)
//   2   part_y                           part        1    y, or theta in degrees
//   3   part_z                           part        1    z, or phi in degrees
//   4   part_status                      part        1    node_status_code of the part's nodes
//   5   part_boundary                    part        1    six 3-bit boundary-condition codes a node
//   7   global_nodes                     merge       5    merge phase: x, y, z, merged_node_numbers,
//                                                         node_constraint_codes (merge/merge_state.h);
//                                                         the part picture: its raster buffer
//   8   merge_work                       merge       0    projection and scratch work of the merge phase
//   9   slide_segments                   merge       0    segment lists of the sliding interfaces
//  10   curve2d_data                     commands     0    the points of the 2D curves
//  11   reserved_11                      run          0    created at the start of a run; no reader yet
//  12   surface_parameters               geometry   20    surface_parameter_record a surface definition
//  13   surface_table                    geometry    5    surface_header_record a surface definition
//  14   region_store                     part        0    the 50 region lists of the current part
//  17   merge_face_table                 merge       0    faces of the merged model
//  19   reserved_19                      merge        0    emptied when the merge phase continues; no reader yet
//  20   load_curves                      commands    2    a load curve (its points in load_curve_points)
//  21   load_curve_points                commands    0    the points of the load curves
//  22   level_records                    part        0    replication-level definitions
//  23   level_first_records              part        1    first record of a replication level
//  24   level_record_counts              part        1    records of a replication level
//  25   surface_store                    geometry    0    scratch area (see below)
//  26   sliding_interfaces               merge      68    a sliding interface
//  27   part_face_lines                  part        0    face lines of the part picture
//  28   line_work                        part        0    line work array of the end of the part
//  29   part_ranges                      part       31    part_range_record (run/work_space/part_records.h)
//  30   part_values                      part       25    part_value_record (run/work_space/part_records.h)
//  31   global_matrices                  part        9    "gct" rotation R (reals)
//  32   global_translations              part        3    "gct" translation T (reals)
//  33   local_matrices                   part        9    "lct" rotation R (reals)
//  34   local_translations               part        3    "lct" translation T (reals)
//  35   discrete_points                  part         0    discrete points
//  36   reserved_36                      run          0    created at the start of a run; no reader yet
//  37   part_picture_faces               part        0    faces of the part picture
//  38   part_picture_nodes               part        0    nodes of the part picture
//  39   edge_ratios                      part        0    reduced-node work of the part set-up, then the
//                                                         edge ratio tables of the spacing commands
//  40   level_matrices                   part        9    "levct" rotation R (reals)
//  41   level_translations               part        3    "levct" translation T (reals)
//  42   slide_material_lists             merge       0    material lists of the sliding interfaces
//  43   expression_programs              part        0    compiled node expressions of the region commands
//  44   material_headers                 run        10    material header (run/utilities/word_arrays.h)
//  45   material_properties              run       175    material properties (reals)
//  46   surface_index                    geometry    0    stored blocks of grid-based surfaces
//  47   display_points                   merge       3    a display point of a surface or curve
//  48   reserved_48                      merge        0    emptied when the merge phase continues; no reader yet
//  49   reserved_49                      merge        0    emptied when the merge phase continues; no reader yet
//  54   distribution_functions           part        5    a nodal distribution function
//  55   distribution_function_points     part        0    the points of the distribution functions
//  56   arrival_times                    commands   10    an arrival-time definition
//  57   arrival_time_data                commands   20    the data of an arrival-time definition
//  58   spring_definitions               commands   25    a spring or damper definition
//  59   spring_elements                  merge       0    the spring and damper elements
//  64   iges_entities                    io          14    iges_directory_entry an IGES entity
//  65   iges_parameters                  io           0    parameter words of the IGES entities
//  69   material_extra                   run          0    extra material words (angle blocks)
//  70   eos_curves                       run          0    equation-of-state curves
//  71   node_value_pairs                 part        0    node temperatures, then the second node values
//  72   node_display_bits                merge       0    packed bits: node n displayed
//  73   part_node_records                part        0    node records of the part
//  74   picture_points                   part         0    projected node positions of the part picture; t1, t2 of the preview
//  76   beam_section_records             commands  100    a beam section definition
//  77   part_history                     part        0    part_history_record of the part's history table
//  78   composite_surface_members        geometry    0    members of the composite surfaces
//  80   nurbs_scratch                    geometry     0    scratch table of the NURBS objects
//  81   nurbs_evaluation_cache           geometry     0    evaluation cache of the NURBS objects
//  82   lamina_blocks                    run          0    624-word blocks of the laminate materials
//  83   curve3d_records                  geometry   13    curve3d_record a 3D curve
//  84   curve3d_points                   geometry    0    the points of the 3D curves
//  85   curve3d_segments                 geometry   10    a segment of a 3D curve
//  86   picture_items                    merge       0    items of the special pictures
//  87   beam_integration_rules           commands    0    user beam integration rules
//  88   shell_integration_rules          commands    0    user shell integration rules
//  89   ansys_nonlinear_tables           solver    400    an ANSYS nonlinear table; word 400 its identifier
//  90   index_attributes                 part        0    packed edge, face and sub-block attributes
//  91   rigid_body_pairs                 commands    2    master material, slave material
//  92   local_systems                    part       13    local_system_record a local coordinate system (reals)
//  93   merge_quadratic_face_table       merge       0    quadratic faces of the merged model
//  94   iges_cache_index                 io           0    index of the IGES cache
//  95   volume_types                     commands    1    a volume
//  96   volume_parameters                commands   10    a volume
//  97   mtv_material_pairs               part        0    material pairs of "mtv"
//  99   block_interfaces                 part        0    outer faces of the parts for later interfaces
// 100   element_boxes                    part        0    element boxes; room for the part picture
// 101   abaqus_table_store               solver      0    the ABAQUS material tables, appended rows
// 102   boundary_face_nodes              part        0    nodes of the boundary faces
// 103   total_mass_table                 commands    0    total mass requests
// 104   abaqus_step_index                solver      1    where step N starts in abaqus_step_records; -1 none
// 105   abaqus_step_records              solver      0    ABAQUS step records: 60 words and the step list
// 107   iges_nurbs_list                  io          1    entity index of an IGES NURBS surface
// 108   iges_surface_list                io          1    entity index of an IGES surface
// 109   iges_plane_list                  io          1    entity index of an IGES plane
// 111   part_picture_raster              part        0    raster of the part picture
// 112   iges_curve_list                  io          1    entity index of an IGES curve
// 115   merge_node_positions             merge       7    node, old x y z, new x y z
// 116   point_masses                     part        0    point masses
// 117   new_point_masses                 part        0    point masses of the part being built
// 118   node_set_headers                 merge       4    a node set
// 119   node_set_cells                   merge       2    a cell of a node set's list
// 120   constraint_records               commands   10    a chunk of the constraint commands
// 121   discrete_springs                 part       14    spring_record a spring or damper
// 123   node_set_descriptions            merge      22    names and comments of a node set
// 124   cross_sections                   part        0    cross-section requests
// 125   set_editing                      ui          0    set_editing_record of the "Set Editing" panel
// 127   beam_section_data                solver       0    curve and stress-station blocks of the beam sections
// 128   point_sets                       commands     0    the point sets of the point-set panel
// 129   master_slave_material_lists      commands    0    one record a "shso" command
// 130   curve2d_records                  commands    5    a 2D curve; word 2 its point count
// 132   exposed_faces                    merge       0    faces left exposed by element deletions
// 133   reserved_133                     run          0    created at the start of a run (100 words), emptied after the node sets
// 134   node_active_bits                 merge       0    packed bits: node n takes part
// 135   exposed_quadratic_faces          merge       0    quadratic faces left exposed
// 136   buoyancy_records                 merge      20    buoyancy_record a buoy command (reals)
// 137   buoyancy_material_lists          merge       0    the buoy commands' material lists, ended by a 0
// 138   reserved_138                     run          0    created at the start of a run; no reader yet
// 139   reserved_139                     run          0    created at the start of a run; no reader yet
// 140   reserved_140                     run          0    created at the start of a run; no reader yet
// 141   reserved_141                     run          0    created at the start of a run; no reader yet
// 142   reserved_142                     run          0    created at the start of a run; no reader yet
// 143   reserved_143                     run          0    created at the start of a run; no reader yet
// 144   reserved_144                     run          0    created at the start of a run; no reader yet
// 145   reserved_145                     run          0    created at the start of a run; no reader yet
// 146   distributions                    commands    5    a distribution
// 147   distribution_entries             commands    0    the table entries of the distributions
// 150   grid_gluing_records              merge       0    gluing records of the grid files
//
// surface_store is one scratch area shared by design: nothing in it outlives the
// command or pass that fills it. The surface builders and readers assemble
// their points and bucket cells in it, the interface sizing takes its length,
// and the merge phase lays its tolerance table over it.
//
// The node-set arrays (node_set_headers, node_set_cells, node_set_descriptions)
// always lie last in the block, in that order.
#pragma once

#include <cstdint>
#include <string_view>

namespace hf::run {

constexpr int ws_slot_count = 150;

enum class ws_slot : int {
  part_x = 1,
  part_y = 2,
  part_z = 3,
  part_status = 4,
  part_boundary = 5,
  global_nodes = 7,
  merge_work = 8,
  slide_segments = 9,
  curve2d_data = 10,
  reserved_11 = 11,
  surface_parameters = 12,
  surface_table = 13,
  region_store = 14,
  merge_face_table = 17,
  reserved_19 = 19,
  load_curves = 20,
  load_curve_points = 21,
  level_records = 22,
  level_first_records = 23,
  level_record_counts = 24,
  surface_store = 25,
  sliding_interfaces = 26,
  part_face_lines = 27,
  line_work = 28,
  part_ranges = 29,
  part_values = 30,
  global_matrices = 31,
  global_translations = 32,
  local_matrices = 33,
  local_translations = 34,
  discrete_points = 35,
  reserved_36 = 36,
  part_picture_faces = 37,
  part_picture_nodes = 38,
  edge_ratios = 39,
  level_matrices = 40,
  level_translations = 41,
  slide_material_lists = 42,
  expression_programs = 43,
  material_headers = 44,
  material_properties = 45,
  surface_index = 46,
  display_points = 47,
  reserved_48 = 48,
  reserved_49 = 49,
  distribution_functions = 54,
  distribution_function_points = 55,
  arrival_times = 56,
  arrival_time_data = 57,
  spring_definitions = 58,
  spring_elements = 59,
  iges_entities = 64,
  iges_parameters = 65,
  material_extra = 69,
  eos_curves = 70,
  node_value_pairs = 71,
  node_display_bits = 72,
  part_node_records = 73,
  picture_points = 74,
  beam_section_records = 76,
  part_history = 77,
  composite_surface_members = 78,
  nurbs_scratch = 80,
  nurbs_evaluation_cache = 81,
  lamina_blocks = 82,
  curve3d_records = 83,
  curve3d_points = 84,
  curve3d_segments = 85,
  picture_items = 86,
  beam_integration_rules = 87,
  shell_integration_rules = 88,
  ansys_nonlinear_tables = 89,
  index_attributes = 90,
  rigid_body_pairs = 91,
  local_systems = 92,
  merge_quadratic_face_table = 93,
  iges_cache_index = 94,
  volume_types = 95,
  volume_parameters = 96,
  mtv_material_pairs = 97,
  block_interfaces = 99,
  element_boxes = 100,
  abaqus_table_store = 101,
  boundary_face_nodes = 102,
  total_mass_table = 103,
  abaqus_step_index = 104,
  abaqus_step_records = 105,
  iges_nurbs_list = 107,
  iges_surface_list = 108,
  iges_plane_list = 109,
  part_picture_raster = 111,
  iges_curve_list = 112,
  merge_node_positions = 115,
  point_masses = 116,
  new_point_masses = 117,
  node_set_headers = 118,
  node_set_cells = 119,
  constraint_records = 120,
  discrete_springs = 121,
  node_set_descriptions = 123,
  cross_sections = 124,
  set_editing = 125,
  beam_section_data = 127,
  point_sets = 128,
  master_slave_material_lists = 129,
  curve2d_records = 130,
  exposed_faces = 132,
  reserved_133 = 133,
  node_active_bits = 134,
  exposed_quadratic_faces = 135,
  buoyancy_records = 136,
  buoyancy_material_lists = 137,
  reserved_138 = 138,
  reserved_139 = 139,
  reserved_140 = 140,
  reserved_141 = 141,
  reserved_142 = 142,
  reserved_143 = 143,
  reserved_144 = 144,
  reserved_145 = 145,
  distributions = 146,
  distribution_entries = 147,
  grid_gluing_records = 150,
};

constexpr int slot_number(ws_slot s) { return static_cast<int>(s); }

// The per-node arrays of the current part, sized to its node count together.
inline constexpr ws_slot part_node_slots[] = {ws_slot::part_x, ws_slot::part_y, ws_slot::part_z,
                                              ws_slot::part_status, ws_slot::part_boundary};

// The rows of the table above, for the tests and for listings.
struct ws_slot_row {
  ws_slot slot;
  std::string_view name;
  std::string_view owner;
  int32_t words_per_record;  // 0: no fixed record
};

inline constexpr ws_slot_row ws_slot_rows[] = {
    {ws_slot::part_x, "part_x", "part", 1},
    {ws_slot::part_y, "part_y", "part", 1},
    {ws_slot::part_z, "part_z", "part", 1},
    {ws_slot::part_status, "part_status", "part", 1},
    {ws_slot::part_boundary, "part_boundary", "part", 1},
    {ws_slot::global_nodes, "global_nodes", "merge", 5},
    {ws_slot::merge_work, "merge_work", "merge", 0},
    {ws_slot::slide_segments, "slide_segments", "merge", 0},
    {ws_slot::curve2d_data, "curve2d_data", "geometry", 0},
    {ws_slot::reserved_11, "reserved_11", "run", 0},
    {ws_slot::surface_parameters, "surface_parameters", "geometry", 20},
    {ws_slot::surface_table, "surface_table", "geometry", 5},
    {ws_slot::region_store, "region_store", "part", 0},
    {ws_slot::merge_face_table, "merge_face_table", "merge", 0},
    {ws_slot::reserved_19, "reserved_19", "merge", 0},
    {ws_slot::load_curves, "load_curves", "commands", 2},
    {ws_slot::load_curve_points, "load_curve_points", "commands", 0},
    {ws_slot::level_records, "level_records", "part", 0},
    {ws_slot::level_first_records, "level_first_records", "part", 1},
    {ws_slot::level_record_counts, "level_record_counts", "part", 1},
    {ws_slot::surface_store, "surface_store", "geometry", 0},
    {ws_slot::sliding_interfaces, "sliding_interfaces", "merge", 68},
    {ws_slot::part_face_lines, "part_face_lines", "part", 0},
    {ws_slot::line_work, "line_work", "part", 0},
    {ws_slot::part_ranges, "part_ranges", "part", 31},
    {ws_slot::part_values, "part_values", "part", 25},
    {ws_slot::global_matrices, "global_matrices", "part", 9},
    {ws_slot::global_translations, "global_translations", "part", 3},
    {ws_slot::local_matrices, "local_matrices", "part", 9},
    {ws_slot::local_translations, "local_translations", "part", 3},
    {ws_slot::discrete_points, "discrete_points", "part", 0},
    {ws_slot::reserved_36, "reserved_36", "run", 0},
    {ws_slot::part_picture_faces, "part_picture_faces", "part", 0},
    {ws_slot::part_picture_nodes, "part_picture_nodes", "part", 0},
    {ws_slot::edge_ratios, "edge_ratios", "part", 0},
    {ws_slot::level_matrices, "level_matrices", "part", 9},
    {ws_slot::level_translations, "level_translations", "part", 3},
    {ws_slot::slide_material_lists, "slide_material_lists", "merge", 0},
    {ws_slot::expression_programs, "expression_programs", "part", 0},
    {ws_slot::material_headers, "material_headers", "run", 10},
    {ws_slot::material_properties, "material_properties", "run", 175},
    {ws_slot::surface_index, "surface_index", "geometry", 0},
    {ws_slot::display_points, "display_points", "merge", 3},
    {ws_slot::reserved_48, "reserved_48", "merge", 0},
    {ws_slot::reserved_49, "reserved_49", "merge", 0},
    {ws_slot::distribution_functions, "distribution_functions", "part", 5},
    {ws_slot::distribution_function_points, "distribution_function_points", "part", 0},
    {ws_slot::arrival_times, "arrival_times", "commands", 10},
    {ws_slot::arrival_time_data, "arrival_time_data", "commands", 20},
    {ws_slot::spring_definitions, "spring_definitions", "commands", 25},
    {ws_slot::spring_elements, "spring_elements", "merge", 0},
    {ws_slot::iges_entities, "iges_entities", "io", 14},
    {ws_slot::iges_parameters, "iges_parameters", "io", 0},
    {ws_slot::material_extra, "material_extra", "run", 0},
    {ws_slot::eos_curves, "eos_curves", "run", 0},
    {ws_slot::node_value_pairs, "node_value_pairs", "part", 0},
    {ws_slot::node_display_bits, "node_display_bits", "merge", 0},
    {ws_slot::part_node_records, "part_node_records", "part", 0},
    {ws_slot::picture_points, "picture_points", "part", 0},
    {ws_slot::beam_section_records, "beam_section_records", "commands", 100},
    {ws_slot::part_history, "part_history", "part", 0},
    {ws_slot::composite_surface_members, "composite_surface_members", "geometry", 0},
    {ws_slot::nurbs_scratch, "nurbs_scratch", "geometry", 0},
    {ws_slot::nurbs_evaluation_cache, "nurbs_evaluation_cache", "geometry", 0},
    {ws_slot::lamina_blocks, "lamina_blocks", "run", 0},
    {ws_slot::curve3d_records, "curve3d_records", "geometry", 13},
    {ws_slot::curve3d_points, "curve3d_points", "geometry", 0},
    {ws_slot::curve3d_segments, "curve3d_segments", "geometry", 10},
    {ws_slot::picture_items, "picture_items", "merge", 0},
    {ws_slot::beam_integration_rules, "beam_integration_rules", "commands", 0},
    {ws_slot::shell_integration_rules, "shell_integration_rules", "commands", 0},
    {ws_slot::ansys_nonlinear_tables, "ansys_nonlinear_tables", "solver", 400},
    {ws_slot::index_attributes, "index_attributes", "part", 0},
    {ws_slot::rigid_body_pairs, "rigid_body_pairs", "commands", 2},
    {ws_slot::local_systems, "local_systems", "part", 13},
    {ws_slot::merge_quadratic_face_table, "merge_quadratic_face_table", "merge", 0},
    {ws_slot::iges_cache_index, "iges_cache_index", "io", 0},
    {ws_slot::volume_types, "volume_types", "commands", 1},
    {ws_slot::volume_parameters, "volume_parameters", "commands", 10},
    {ws_slot::mtv_material_pairs, "mtv_material_pairs", "part", 0},
    {ws_slot::block_interfaces, "block_interfaces", "part", 0},
    {ws_slot::element_boxes, "element_boxes", "part", 0},
    {ws_slot::abaqus_table_store, "abaqus_table_store", "solver", 0},
    {ws_slot::boundary_face_nodes, "boundary_face_nodes", "part", 0},
    {ws_slot::total_mass_table, "total_mass_table", "commands", 0},
    {ws_slot::abaqus_step_index, "abaqus_step_index", "solver", 1},
    {ws_slot::abaqus_step_records, "abaqus_step_records", "solver", 0},
    {ws_slot::iges_nurbs_list, "iges_nurbs_list", "io", 1},
    {ws_slot::iges_surface_list, "iges_surface_list", "io", 1},
    {ws_slot::iges_plane_list, "iges_plane_list", "io", 1},
    {ws_slot::part_picture_raster, "part_picture_raster", "part", 0},
    {ws_slot::iges_curve_list, "iges_curve_list", "io", 1},
    {ws_slot::merge_node_positions, "merge_node_positions", "merge", 7},
    {ws_slot::point_masses, "point_masses", "part", 0},
    {ws_slot::new_point_masses, "new_point_masses", "part", 0},
    {ws_slot::node_set_headers, "node_set_headers", "merge", 4},
    {ws_slot::node_set_cells, "node_set_cells", "merge", 2},
    {ws_slot::constraint_records, "constraint_records", "commands", 10},
    {ws_slot::discrete_springs, "discrete_springs", "part", 14},
    {ws_slot::node_set_descriptions, "node_set_descriptions", "merge", 22},
    {ws_slot::cross_sections, "cross_sections", "part", 0},
    {ws_slot::set_editing, "set_editing", "ui", 0},
    {ws_slot::beam_section_data, "beam_section_data", "solver", 0},
    {ws_slot::point_sets, "point_sets", "commands", 0},
    {ws_slot::master_slave_material_lists, "master_slave_material_lists", "commands", 0},
    {ws_slot::curve2d_records, "curve2d_records", "commands", 5},
    {ws_slot::exposed_faces, "exposed_faces", "merge", 0},
    {ws_slot::reserved_133, "reserved_133", "run", 0},
    {ws_slot::node_active_bits, "node_active_bits", "merge", 0},
    {ws_slot::exposed_quadratic_faces, "exposed_quadratic_faces", "merge", 0},
    {ws_slot::buoyancy_records, "buoyancy_records", "merge", 20},
    {ws_slot::buoyancy_material_lists, "buoyancy_material_lists", "merge", 0},
    {ws_slot::reserved_138, "reserved_138", "run", 0},
    {ws_slot::reserved_139, "reserved_139", "run", 0},
    {ws_slot::reserved_140, "reserved_140", "run", 0},
    {ws_slot::reserved_141, "reserved_141", "run", 0},
    {ws_slot::reserved_142, "reserved_142", "run", 0},
    {ws_slot::reserved_143, "reserved_143", "run", 0},
    {ws_slot::reserved_144, "reserved_144", "run", 0},
    {ws_slot::reserved_145, "reserved_145", "run", 0},
    {ws_slot::distributions, "distributions", "commands", 5},
    {ws_slot::distribution_entries, "distribution_entries", "commands", 0},
    {ws_slot::grid_gluing_records, "grid_gluing_records", "merge", 0},
};

}  // namespace hf::run
