// NEUTRAL part reader: the dialogue, the packet loop over the card images and
// the writing of the part's nodes and elements once the file is read.
#include "io/mesh_readers/neutral_part_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <string>
#include <vector>

#include "io/mesh_readers/fixed_field_cards.h"
#include "io/mesh_readers/part_mesh_reset.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/scratch/point_buffer.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "run/work_space/material_records.h"

namespace hf::io {
namespace {

constexpr std::size_t card_columns = 80;
constexpr int integer_field_columns = 8;
constexpr int real_field_columns = 16;
constexpr int real_field_decimals = 9;          // E16.9: digits after an implied point
constexpr int32_t max_element_nodes = 32;       // node identifiers read from an element packet
constexpr int32_t node_identifiers_per_card = 10;
constexpr int32_t values_per_card = 5;
constexpr int64_t lines_per_node_packet = 3;  // the header and two data cards
// The material tables hold 175 words a material; no material may number more.
constexpr int32_t brick_flag_word = 255;
constexpr float neutral_shell_thickness = 1.0f;

enum class packet_type : int32_t { node = 1, element = 2, title = 25, summary = 26, end = 99 };
constexpr int32_t max_packet_type = 99;

// Element shapes the reader writes, with the packet positions (from 1) of the
// nodes it takes; a shell uses the first four.
struct shape_row {
  int32_t shape;
  int32_t fewest_nodes, most_nodes;
  bool brick;
  std::array<int32_t, 8> order;
};
constexpr shape_row shape_rows[] = {
    // shape  nodes   brick  node positions
    {3, 3, 3, false, {1, 2, 3, 1}},                  // triangle
    {4, 4, 5, false, {1, 2, 3, 4}},                  // quadrilateral
    {5, 4, 4, true, {1, 2, 3, 1, 4, 4, 4, 4}},       // tetrahedron
    {7, 6, 6, true, {1, 3, 6, 4, 2, 2, 5, 5}},       // wedge
    {8, 8, 8, true, {1, 2, 3, 4, 5, 6, 7, 8}},       // hexahedron
};

const shape_row* find_shape(int32_t shape, int32_t nodes) {
  for (const shape_row& row : shape_rows) {
    if (row.shape == shape && nodes >= row.fewest_nodes && nodes <= row.most_nodes) return &row;
  }
  return nullptr;
}

// A node packet kept until the file is read.
struct pending_node {
  int32_t id;
  float x, y, z;
};

// An element kept until the file is read: local node identifiers in the
// order it is written, and its local material.
struct pending_element {
  std::array<int32_t, 8> ids{};
  int32_t local_material = 1;
  bool brick = false;
};

// A real field read as E16.9 from first_column (from 1): a mantissa without
// a point has its last nine digits as the fraction.
bool real_field(const std::string& card, std::size_t first_column, float& value) {
  return fixed_real_field(card, first_column, real_field_columns, real_field_decimals, value);
}

// The cards of the file, counted so that a fault can name its line.
class card_reader {
 public:
  explicit card_reader(run::line_source& in) : in_(in) {}
  // The next card: io_ok, io_end_of_file or the read's status.
  int next(std::string& card) {
    const int status = in_.next(card);
    if (status == run::io_end_of_file) return status;
    ++line_;
    if (card.size() < card_columns) card.resize(card_columns, ' ');
    return status;
  }
  // A card the packet needs: the end of the file is a fault here.
  int need(std::string& card) {
    const int status = next(card);
    if (status == run::io_end_of_file) {
      ++line_;
      return neutral_card_unreadable;
    }
    return status;
  }
  int64_t line() const { return line_; }

 private:
  run::line_source& in_;
  int64_t line_ = 0;
};

int refuse(run::run_context& rc, std::string_view text, int status) {
  run::report_input_error(rc.io, text);
  return status;
}

int unreadable(run::run_context& rc, const card_reader& cards, int status) {
  return refuse(rc, " error - NEUTRAL file cannot be read at line" + run::format_integer(cards.line(), 8),
                status == run::io_ok ? neutral_card_unreadable : status);
}

void warn_count(run::run_context& rc, int64_t count, std::string_view what) {
  if (count > 0) run::write_message(rc.io, " warning - " + std::string(what) + run::format_integer(count, 8));
}

// The node arrays of the part, N words each, cleared.
bool size_node_arrays(run::work_space& ws, int32_t n) {
  for (run::ws_slot s : {run::ws_slot::part_x, run::ws_slot::part_y, run::ws_slot::part_z, run::ws_slot::part_boundary}) {
    if (!ws.set_ws_array_length(s, n)) return false;
  }
  if (!ws.grow_ws_arrays()) return false;
  for (run::ws_slot s : {run::ws_slot::part_x, run::ws_slot::part_y, run::ws_slot::part_z, run::ws_slot::part_boundary}) {
    std::span<int32_t> a = ws.array(s);
    std::fill(a.begin(), a.end(), 0);
  }
  return true;
}

// Writes nodes 1 to n of the part arrays to the point buffer; 0 or the status
// of a failed point-file write (reported, the run ended).
int write_nodes(run::run_context& rc, int32_t n) {
  const int32_t part = rc.state.get_state_word(run::state_word::parts_started);
  for (int32_t id = 1; id <= n; ++id) {
    const auto i = static_cast<std::size_t>(id - 1);
    const std::array<float, 3> xyz{std::bit_cast<float>(rc.ws.array(run::ws_slot::part_x)[i]),
                                   std::bit_cast<float>(rc.ws.array(run::ws_slot::part_y)[i]),
                                   std::bit_cast<float>(rc.ws.array(run::ws_slot::part_z)[i])};
    const std::array<float, 3> p = run::exchanged_point(rc, xyz);
    const int32_t tag = rc.ws.array(run::ws_slot::part_boundary)[i];
    const int status = run::append_buffered_point(rc, p[0], p[1], p[2], tag, rc.ws.array(run::ws_slot::part_values), part);
    if (status != run::io_ok) return status;
  }
  return run::io_ok;
}

int write_element(run::run_context& rc, const pending_element& e, int32_t first_node, int32_t material) {
  if (e.brick) {
    run::element_record record{};
    for (std::size_t c = 0; c < 8; ++c) record[c] = first_node + e.ids[c];
    record[8] = material;
    record[9] = brick_flag_word;
    rc.counts.brick_count += 1;
    rc.counts.face_count += 6;
    return rc.scratch.bricks.append(record);
  }
  run::shell_record record{};
  for (std::size_t c = 0; c < 4; ++c) {
    record[c] = first_node + e.ids[c];
    record[6 + c] = std::bit_cast<int32_t>(neutral_shell_thickness);
  }
  record[4] = material;
  record[5] = 1;
  rc.counts.shell_count += 1;
  rc.counts.shell_record_count += 1;
  rc.counts.face_count += 1;
  return rc.scratch.shells.append(record);
}

}  // namespace

int read_neutral_packets(run::run_context& rc, run::line_source& in) {
  card_reader cards(in);
  std::string card;
  int32_t n = 0;
  bool summary_read = false;
  int64_t summary_line = 0;
  std::vector<pending_node> nodes;
  std::vector<pending_element> elements;
  int64_t outside_nodes = 0;
  int64_t unsupported_elements = 0;

  for (;;) {
    int status = cards.next(card);
    if (status == run::io_end_of_file) break;
    if (status != run::io_ok) return unreadable(rc, cards, status);
    int32_t type = 0, id = 0, shape = 0, kc = 0, n1 = 0;
    if (!fixed_integer_field(card, 1, 2, type) || !fixed_integer_field(card, 3, integer_field_columns, id) ||
        !fixed_integer_field(card, 11, integer_field_columns, shape) ||
        !fixed_integer_field(card, 19, integer_field_columns, kc) ||
        !fixed_integer_field(card, 27, integer_field_columns, n1)) {
      return unreadable(rc, cards, neutral_card_unreadable);
    }
    // A data card met where a header is due (a packet that lost a card of
    // its own) has no packet type: reading on would take every later card
    // out of step.
    if (packed_field_text(card, 1, 2).empty() || type < 1 || type > max_packet_type || kc < 0) {
      return refuse(rc, " error - NEUTRAL packet header does not read as one at line" +
                            run::format_integer(cards.line(), 8), neutral_refused);
    }
    if (type == static_cast<int32_t>(packet_type::end)) break;

    int64_t read = 0;
    switch (static_cast<packet_type>(type)) {
      case packet_type::title:
        if ((status = cards.need(card)) != run::io_ok) return unreadable(rc, cards, status);
        read = 1;
        break;
      case packet_type::summary:
        if ((status = cards.need(card)) != run::io_ok) return unreadable(rc, cards, status);
        read = 1;
        if (summary_read) break;
        summary_read = true;
        if (n1 < 0) {
          return refuse(rc, " error - NEUTRAL summary node count is negative:" + run::format_integer(n1, 10),
                        neutral_refused);
        }
        n = n1;
        // Four words a node; the part's node numbers must stay 32-bit.
        if (!rc.ws.has_room_for(4 * int64_t{n}) ||
            int64_t{rc.counts.node_count} + n > std::numeric_limits<int32_t>::max()) {
          return refuse(rc, " error - NEUTRAL node count too large for the work space", neutral_refused);
        }
        summary_line = cards.line();
        break;
      case packet_type::node: {
        if (!summary_read) return refuse(rc, " error - NEUTRAL node packet before the summary packet", neutral_refused);
        if (n == 0) return refuse(rc, " error - NEUTRAL node packet after a summary of no nodes", neutral_refused);
        float x = 0.0f, y = 0.0f, z = 0.0f;
        if ((status = cards.need(card)) != run::io_ok || !real_field(card, 1, x) || !real_field(card, 17, y) ||
            !real_field(card, 33, z)) {
          return unreadable(rc, cards, status);
        }
        if ((status = cards.need(card)) != run::io_ok) return unreadable(rc, cards, status);
        read = 2;
        if (id < 1 || id > n) {
          ++outside_nodes;
          break;
        }
        nodes.push_back({id, x, y, z});
        break;
      }
      case packet_type::element: {
        int32_t count = 0, configuration = 0, pid = 0;
        if ((status = cards.need(card)) != run::io_ok || !fixed_integer_field(card, 1, integer_field_columns, count) ||
            !fixed_integer_field(card, 9, integer_field_columns, configuration) ||
            !fixed_integer_field(card, 17, integer_field_columns, pid)) {
          return unreadable(rc, cards, status);
        }
        count = std::clamp(count, 0, max_element_nodes);
        std::array<int32_t, max_element_nodes> ids{};
        const int32_t node_cards = (count + node_identifiers_per_card - 1) / node_identifiers_per_card;
        for (int32_t c = 0; c < node_cards; ++c) {
          if ((status = cards.need(card)) != run::io_ok) return unreadable(rc, cards, status);
          for (int32_t f = 0; f < node_identifiers_per_card && c * node_identifiers_per_card + f < count; ++f) {
            if (!fixed_integer_field(card, 1 + f * integer_field_columns, integer_field_columns,
                               ids[static_cast<std::size_t>(c * node_identifiers_per_card + f)])) {
              return unreadable(rc, cards, neutral_card_unreadable);
            }
          }
        }
        const int64_t value_cards = n1 > 0 ? (int64_t{n1} + values_per_card - 1) / values_per_card : 0;
        for (int64_t c = 0; c < value_cards; ++c) {
          if ((status = cards.need(card)) != run::io_ok) return unreadable(rc, cards, status);
        }
        read = 1 + node_cards + value_cards;
        if (const shape_row* row = find_shape(shape, count)) {
          pending_element e;
          e.brick = row->brick;
          e.local_material = pid < 0 ? -pid : 1;
          for (std::size_t c = 0; c < (row->brick ? 8u : 4u); ++c) {
            e.ids[c] = ids[static_cast<std::size_t>(row->order[c] - 1)];
          }
          elements.push_back(e);
        } else {
          ++unsupported_elements;  // a bar, a quadratic element, or a count the shape does not have
        }
        break;
      }
      default:
        break;
    }
    // The cards of the packet not read; a file that ends among them ends the
    // reading as an end packet would.
    bool ended = false;
    for (int64_t c = read; c < kc && !ended; ++c) {
      status = cards.next(card);
      if (status == run::io_end_of_file) ended = true;
      else if (status != run::io_ok) return unreadable(rc, cards, status);
    }
    if (ended) break;
  }

  // The file is read. Each node packet takes three lines, so the lines after
  // the summary bound the count it may declare; only then are the node
  // arrays sized, and filled in the order of the packets.
  if (n > (cards.line() - summary_line) / lines_per_node_packet) {
    return refuse(rc, " error - NEUTRAL node count larger than the file can hold:" + run::format_integer(n, 10),
                  neutral_refused);
  }
  if (!size_node_arrays(rc.ws, n)) return neutral_refused;  // the work space reported it
  std::vector<char> defined(static_cast<std::size_t>(n), 0);
  for (const pending_node& p : nodes) {
    const auto i = static_cast<std::size_t>(p.id - 1);
    rc.ws.array(run::ws_slot::part_x)[i] = std::bit_cast<int32_t>(p.x);
    rc.ws.array(run::ws_slot::part_y)[i] = std::bit_cast<int32_t>(p.y);
    rc.ws.array(run::ws_slot::part_z)[i] = std::bit_cast<int32_t>(p.z);
    defined[i] = 1;
  }
  const auto undefined_nodes = static_cast<int64_t>(std::count(defined.begin(), defined.end(), 0));

  // The part's nodes, all N of them, then its elements.
  const int32_t first_node = rc.counts.node_count;
  const int32_t first_material = rc.counts.highest_material;
  if (const int status = write_nodes(rc, n); status != run::io_ok) return status;
  rc.counts.node_count += n;
  int64_t undefined_elements = 0, material_elements = 0;
  int32_t highest_local = 0;
  for (const pending_element& e : elements) {
    const std::size_t corners = e.brick ? 8 : 4;
    bool known = true;
    for (std::size_t c = 0; c < corners; ++c) {
      const int32_t id = e.ids[c];
      known = known && id >= 1 && id <= n && defined[static_cast<std::size_t>(id - 1)] != 0;
    }
    if (!known) {
      ++undefined_elements;
      continue;
    }
    if (int64_t{first_material} + e.local_material > run::max_material_number) {
      ++material_elements;
      continue;
    }
    if (const int status = write_element(rc, e, first_node, first_material + e.local_material); status != run::io_ok) {
      return status;
    }
    highest_local = std::max(highest_local, e.local_material);
  }
  rc.counts.highest_material = first_material + highest_local;
  warn_count(rc, unsupported_elements, "NEUTRAL elements of an unsupported shape skipped:");
  warn_count(rc, undefined_nodes, "NEUTRAL nodes declared and not defined, at the origin:");
  warn_count(rc, outside_nodes, "NEUTRAL nodes outside 1 to the node count skipped:");
  warn_count(rc, undefined_elements, "NEUTRAL elements on undefined nodes skipped:");
  warn_count(rc, material_elements, "NEUTRAL elements of too large a material skipped:");
  return neutral_read;
}

int read_neutral_part(run::run_context& rc) {
  run::command_io& io = rc.io;
  std::string name;
  if (!read_mesh_part_file(io, " NEUTRAL file name:", " NEUTRAL part:", " error - illegal NEUTRAL part command", name)) return neutral_refused;
  const auto unit = static_cast<int32_t>(neutral_unit::neutral_file);
  const int opened = name.empty() ? run::io_file_missing : io.units.open_input(unit, name);
  if (opened != run::io_ok) {
    run::write_message(io, " error - cannot open NEUTRAL file");
    run::write_open_failure(io, name, opened);
    run::report_input_error(io);
    return opened;
  }
  run::unit_lines in(io.units, unit, card_columns);
  const int status = read_neutral_packets(rc, in);
  if (const int closed = io.units.close(unit); closed != run::io_ok) run::report_close_error(io, unit, closed, 0);
  return status;
}

}  // namespace hf::io
