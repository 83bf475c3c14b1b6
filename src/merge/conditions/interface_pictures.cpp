// The two condition options that compute what they show: the interface
// elements of an interface-element sliding interface (co interfac), which
// pair each slave face with the master face opposite it, and the grid
// gluing picture (co grtol).
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "merge/conditions/condition_command.h"
#include "merge/conditions/grid_gluing.h"
#include "merge/conditions/interface_contact.h"
#include "merge/face_tables/free_boundaries.h"
#include "merge/interfaces/slide_node_lists.h"
#include "merge/interfaces/sliding_interfaces.h"
#include "merge/merge_state.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::merge {
namespace {

constexpr int32_t interface_face_code = -2;  // word 5 of a unit-8 interface face
constexpr int32_t interface_element_kind = static_cast<int32_t>(slide_kind::abaqus_interface_elements);

void refuse_interface(merge_context& mc, std::string_view message) {
  run::write_message(mc.rc.io, message);
  run::report_input_error(mc.rc.io);
  mc.phase.merge_redraw_flag = 0;
}

// The faces of interface s on the four-node list (unit 8): nodes 1-4 of each
// record whose word 5 is -2 and word 8 is s, slave (word 9 = 0) or master.
bool read_interface_faces(run::run_context& rc, int32_t s, std::vector<contact_face>& slave,
                          std::vector<contact_face>& master) {
  run::record_file<run::shell_record>& file = rc.scratch.shells;
  file.rewind();
  run::shell_record record{};
  while (!file.at_end()) {
    if (file.read_next(record) != 0) return false;
    if (record[4] != interface_face_code || record[7] != s) continue;
    const contact_face face{record[0], record[1], record[2], record[3]};
    (record[8] == 0 ? slave : master).push_back(face);
  }
  return true;
}

}  // namespace

void show_interface_contact(merge_context& mc) {
  run::run_context& rc = mc.rc;
  label_picture_words& labels = mc.phase.labels;
  mc.phase.picture.merge_picture_code = 0;
  if (!ensure_slide_node_lists(mc)) return;
  int32_t s = 0;
  if (!run::read_integer_value(rc.io, " sliding interface number:", s)) return;
  if (s < 1 || s > slide_interface_count(rc.ws))
    return refuse_interface(mc, " error - sliding interface number out of range");
  if (slide_interface_kind(rc.ws, s) != interface_element_kind)
    return refuse_interface(mc, " error - not an interface");
  const slide_node_lists_view lists = slide_node_lists(rc.ws);
  if (lists.slave_face_count(s) <= 0 || lists.master_face_count(s) <= 0) {
    labels.interface_item_count = 0;
    return;
  }
  std::vector<contact_face> slave;
  std::vector<contact_face> master;
  if (!read_interface_faces(rc, s, slave, master)) return;
  const std::vector<contact_item> items = build_interface_contact_items(global_node_table(rc), slave, master);
  labels.interface_item_count = 0;
  const int64_t words = int64_t{24} * static_cast<int64_t>(items.size());
  if (items.empty()) return;
  if (rc.ws.get_ws_array_length(run::ws_slot::picture_items) < words &&
      !rc.ws.resize_ws_array(run::ws_slot::picture_items, words)) {
    return;
  }
  // The interface faces replace whatever list the items held.
  labels.free_edge_count = 0;
  labels.free_face_count = 0;
  std::span<int32_t> rows = rc.ws.array(run::ws_slot::picture_items);
  for (std::size_t k = 0; k < items.size(); ++k)
    std::ranges::copy(items[k], rows.begin() + static_cast<std::ptrdiff_t>(8 * k));
  int32_t count = static_cast<int32_t>(items.size());
  if (!expand_hex_faces(rows, count)) return;
  labels.interface_item_count = count;
  mc.phase.merge_redraw_flag = 1;
}

void show_grid_gluing(merge_context& mc) {
  run::run_context& rc = mc.rc;
  condition_picture_words& words = mc.phase.conditions.words;
  if (!run::read_integer_value(rc.io, " first grid number:", mc.phase.labels.picture_range_first)) return;
  if (!run::read_integer_value(rc.io, " gluing sequence number:", words.gluing_sequence_number)) return;
  // The list stays current until a merge empties ws_slot::grid_gluing_records.
  const bool current = words.grtol_list_built == 1 &&
                       rc.ws.get_ws_array_length(run::ws_slot::grid_gluing_records) ==
                           int64_t{grid_gluing_record_words} * words.grid_gluing_count;
  if (!current) {
    const std::vector<grid_gluing_record> gluings = find_grid_gluings(rc);
    const auto total = static_cast<int64_t>(gluings.size()) * grid_gluing_record_words;
    if (!rc.ws.resize_ws_array(run::ws_slot::grid_gluing_records, total)) return;
    std::span<int32_t> stored = rc.ws.array(run::ws_slot::grid_gluing_records);
    for (std::size_t g = 0; g < gluings.size(); ++g) {
      std::ranges::copy(gluings[g], stored.begin() + static_cast<std::ptrdiff_t>(g * grid_gluing_record_words));
    }
    words.grtol_list_built = 1;
    words.grid_gluing_count = static_cast<int32_t>(gluings.size());
    list_grid_gluings(rc, gluings);
  }
  mc.phase.picture.merge_picture_code = 72;
}

}  // namespace hf::merge
