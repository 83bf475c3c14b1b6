// NEUTRAL part reader: reads the mesh of a NEUTRAL file (packets of
// fixed-column card images) as the current part. Its nodes are numbered after
// the nodes of the parts before it and written once, in identifier order, to
// the global point file; triangles and quadrilaterals become shells,
// tetrahedra, wedges and hexahedra bricks, each local material numbered after
// the materials of the run.
//
// Packet header card (I2, 8I8):
//   COLUMNS  FIELD  CONTENT
//    1-2     IT     packet type: 25 title, 26 summary, 1 node, 2 element, 99 end
//    3-10    ID     node identifier (node packet)
//   11-18    IV     element shape (element packet)
//   19-26    KC     number of data cards after the header
//   27-34    N1     node count N (summary packet); associated values (element packet)
//
// Nothing reaches the point file or the element files before the whole file
// has been read, so a file given up leaves the model as it was.
#pragma once

#include <cstdint>

#include "run/run_context.h"
#include "run/units/line_source.h"

namespace hf::io {

// The unit the NEUTRAL file is read on.
enum class neutral_unit : int32_t { neutral_file = 13 };

// Status of the packet reader: 0 the part was read; otherwise the part is
// given up (its message written and the input error reported).
inline constexpr int neutral_read = 0;
inline constexpr int neutral_refused = 1;  // no summary before a node, a count too large
// A card whose numeric field does not read, or a card missing at the end of
// the file; the I/O status of a failed read is returned as it is.
inline constexpr int neutral_card_unreadable = 20301;

// read_neutral_part(status)
//
// The part start's reader of readmesh "neutral": asks " NEUTRAL file name:"
// and then " NEUTRAL part:" until "endpart" ("abort" gives the part up; any
// other keyword is refused and asked again), opens the file on unit 13 and
// reads it. 0 when the part was read; non-zero when it is given up, nothing
// of it written. The points of the last buffer are left for the caller to
// flush.
[[nodiscard]] int read_neutral_part(run::run_context& rc);

// Reads the packets of an open NEUTRAL file, up to the end packet or the end
// of the file, and writes the part: the N nodes of the summary packet to the
// point buffer (x, y, z at the positions of the coordinate exchange, state
// words 4 to 6; tag 0), then its elements, raising the model counters,
// node_count by N and highest_material by the highest local material written.
//
// A card where a packet header is due that has no packet type (columns 1-2
// blank or outside 1 to 99) or a negative card count is refused with its line
// (" error - NEUTRAL packet header does not read as one at line"): it is the
// data card of a packet that lost a card, and every later packet would be read
// out of step.
//
// Sound handling of what a file may hold wrongly: a node identifier outside 1
// to N is skipped; an element naming an identifier outside 1 to N, or one that
// no node packet defined, is skipped, as is one whose material would exceed
// the material tables' bound (each kind counted in one warning). Node packets
// may come after element packets. A node count the work space cannot hold is
// refused before anything is sized; so is one beyond the node packets that the
// lines after the summary could hold (three lines a packet), once the file is
// read: the node arrays are sized only then. The nodes declared and not
// defined are written at the origin, counted in a warning. A second summary
// packet is read and its count ignored.
[[nodiscard]] int read_neutral_packets(run::run_context& rc, run::line_source& in);

}  // namespace hf::io
