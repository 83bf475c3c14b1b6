// Slave interface mapping: gives the nodes of a slave region (face, edge or
// node) of the current part the positions of the master's nodes recorded in
// the interface node file, carried back into the part's own coordinates.
// Where the slave is finer along a direction by a whole ratio, every s-th
// slave node takes a master node and the nodes between are interpolated;
// where it is coarser, every s-th master node is taken.
//
// interface_node_record (scratch unit 28, direct access, 16 bytes a record,
// numbered from 1): x, y, z (reals, global Cartesian) and the interface
// number. The records of one interface follow each other in the master
// face's node order, its first direction fastest, and their count is word 1
// of the interface's table entry: a search steps from one interface's first
// record to the next one's, so that it costs the interfaces before the one
// it finds, not their records.
#pragma once

#include <cstdint>
#include <span>

#include "part/interfaces/interface_orientation.h"
#include "run/command_io.h"

namespace hf::part {

struct interface_node_record {
    float x = 0, y = 0, z = 0;
    int32_t number = 0;
};

// Reads or writes record `record` of unit 28; returns the unit status
// (io_ok, io_no_such_record past the end, or an error).
[[nodiscard]] int read_interface_node(run::command_io& io, int64_t record, interface_node_record& r);
[[nodiscard]] int write_interface_node(run::command_io& io, int64_t record, const interface_node_record& r);

// The first record past the end of unit 28, found by stepping over the
// interfaces' runs of records (table: 27 reals a number). A failed read
// other than the end is reported and ends the run; its record is returned.
[[nodiscard]] int64_t interface_file_end(run::command_io& io, std::span<const int32_t> table);

// Outcome of a mapping.
enum class interface_failure : int32_t {
    mapped = 0,
    missing_master = -1,  // the file holds no record of the number (reported here)
    incompatible = 1,     // spans or counts do not match, or a singular matrix
};

// What one slave region is mapped with.
struct slave_region {
    std::array<int32_t, 6> full{};  // i1 j1 k1 i2 j2 k2
    int32_t number = 0;
    interface_transform transform;
    int32_t corner_set = 0;  // 0: corners of table words 2-13, else 16-27
};

// map_slave_interface_faces: finds the number's first record and maps the
// region. The table holds 27 reals a number. Nodes placed get status -5
// (-105 when their status was -100 or below); nodes filled inside a coarse
// face cell take the status of the cell's low corner. Nothing is placed
// unless every count check passed. records_read ends as the number of the
// last record read.
[[nodiscard]] interface_failure map_slave_interface_faces(run::command_io& io, std::span<const int32_t> table,
                                                          const slave_region& region, const coordinate_frame& frame,
                                                          part_node_arrays& nodes, int64_t& records_read);

}  // namespace hf::part
