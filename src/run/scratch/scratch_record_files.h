// Scratch record files: the access routines of the per-run files of shells
// (unit 8), solid elements (9), quadratic shells (14), 20-node solids (16),
// boundary and load records (18) and part snapshots (17). Each direct-access
// file keeps a record count and a read cursor: append, read next, rewind and
// rewrite record n. Unit 9 also turns elements on reading by the orientation of
// the last marked element, and keeps the mark through a replacement.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace hf::run {

struct run_context;

// Record lengths in 32-bit words.
inline constexpr int32_t shell_record_words = 17;              // unit 8
inline constexpr int32_t element_record_words = 10;            // unit 9
inline constexpr int32_t quadratic_shell_record_words = 17;    // unit 14
inline constexpr int32_t quadratic_element_record_words = 22;  // unit 16
inline constexpr int32_t boundary_record_words = 10;           // unit 18
inline constexpr int32_t snapshot_record_words = 512;          // unit 17, sequential

// Bit 6 of the flag word (word 10 of a unit-9 record, word 22 of a unit-16
// record): the element opens a run of elements whose orientation its volume
// decides, up to the next marked element.
inline constexpr int32_t group_orientation_mark = 64;

struct record_file_counter {
  int32_t record_count = 0;  // records written, also the highest record number
  int32_t read_cursor = 0;   // last record delivered by read next, 0 after a rewind
};

struct scratch_record_counters {
  record_file_counter shells;              // unit 8
  record_file_counter elements;            // unit 9
  record_file_counter quadratic_shells;    // unit 14
  record_file_counter quadratic_elements;  // unit 16
  record_file_counter boundary_records;    // unit 18
  int32_t pending_group_mark = 0;          // unit 9: the next append carries the mark
  // Signed volume of the last marked element read; kept across rewinds and runs.
  float orientation_decision = 1.0f;
};

// Sets counts, cursors and the pending mark to 0; orientation_decision stays.
void reset_scratch_record_counters(scratch_record_counters& counters);

// Every operation returns 0, or the I/O status of a failed read or write,
// which has been reported and has ended the run. Read next past the last
// record, and rewrite or replace of a record outside 1 to record_count, do
// nothing and return 0.

// Unit 16: 20-node solids (node numbers 1-20, material number, flag word).
using quadratic_element_record = std::array<int32_t, quadratic_element_record_words>;
[[nodiscard]] int append_unit16_record(run_context& rc, const quadratic_element_record& record);
[[nodiscard]] int read_next_unit16_record(run_context& rc, quadratic_element_record& record);
void rewind_unit16_records(run_context& rc);
[[nodiscard]] int rewrite_unit16_record(run_context& rc, int32_t n, const quadratic_element_record& record);

// Unit 14: quadratic shells, the fields in record order.
//   WORD   CONTENT
//   1-8    node numbers
//    9     material number
//   10     a second integer
//  11-14   four reals
//  15-16   two reals
//   17     a last integer
struct quadratic_shell_fields {
  std::array<int32_t, 8> nodes{};
  int32_t material = 0;
  int32_t second = 0;
  std::array<float, 4> reals4{};
  float real5 = 0.0f;
  float real6 = 0.0f;
  int32_t last = 0;
};
[[nodiscard]] int append_unit14_record(run_context& rc, const quadratic_shell_fields& fields);
[[nodiscard]] int read_next_unit14_record(run_context& rc, quadratic_shell_fields& fields);
void rewind_unit14_records(run_context& rc);
[[nodiscard]] int rewrite_unit14_record(run_context& rc, int32_t n, const quadratic_shell_fields& fields);

// Unit 9: eight-node solids (node numbers 1-8, material number, flag word).
using element_record = std::array<int32_t, element_record_words>;
// A pending mark is set on the written copy; the caller's record is unchanged.
[[nodiscard]] int append_unit9_record(run_context& rc, const element_record& record);
// Reads the next record and turns it (nodes 1-4 and 5-8 exchanged, flipped 1)
// when the signed volume of the last marked element read is negative. x, y, z
// are the node coordinates, node n at index n-1; a marked element with a node
// outside them leaves the decision as it was. No further record: flipped is
// left alone.
[[nodiscard]] int read_next_unit9_record(run_context& rc, element_record& record, int32_t& flipped,
                                         std::span<const float> x, std::span<const float> y,
                                         std::span<const float> z);
[[nodiscard]] int read_next_unit9_record_raw(run_context& rc, element_record& record);
// Writes record n as given; keeps the run its old record opened: the mark
// moves to record n+1, or to the next appended record when n is the last.
[[nodiscard]] int replace_unit9_record(run_context& rc, int32_t n, const element_record& record);
void rewind_unit9_records(run_context& rc);

// Unit 18: boundary-condition and load records of ten words.
using boundary_record = std::array<int32_t, boundary_record_words>;
[[nodiscard]] int append_unit18_record(run_context& rc, const boundary_record& record);
[[nodiscard]] int read_next_unit18_record(run_context& rc, boundary_record& record);
void rewind_unit18_records(run_context& rc);
[[nodiscard]] int rewrite_unit18_record(run_context& rc, int32_t n, const boundary_record& record);

// Unit 8: four-node shells of seventeen words (words 1-4 node numbers; some
// later words hold reals as raw words).
using shell_record = std::array<int32_t, shell_record_words>;
[[nodiscard]] int append_unit8_record(run_context& rc, const shell_record& record);
[[nodiscard]] int read_next_unit8_record(run_context& rc, shell_record& record);
void rewind_unit8_records(run_context& rc);
[[nodiscard]] int rewrite_unit8_record(run_context& rc, int32_t n, const shell_record& record);

// The signed volume of a hexahedron at the centre of its reference cube (the
// one-point volume times the sign of the Jacobian determinant there). Corner
// numbering: 1-4 the bottom face, 5-8 the top face above them.
float hexahedron_centre_signed_volume(const std::array<float, 8>& x, const std::array<float, 8>& y,
                                      const std::array<float, 8>& z);

// Unit 17: part snapshots. Each array is written from the start of the file as
// ceil(L/512) records of 512 words (one record for a length of 0 or less); n 0
// or less writes or reads nothing. An array shorter than its length given is
// refused before anything is written or read (snapshot_array_too_short).
inline constexpr int snapshot_array_too_short = 20101;
[[nodiscard]] int save_part_snapshot_3d(run_context& rc, std::span<const int32_t> a1, std::span<const int32_t> a2,
                                        std::span<const int32_t> a3, std::span<const int32_t> a4, int32_t n,
                                        std::span<const int32_t> b1, std::span<const int32_t> b2,
                                        std::span<const int32_t> b3, int32_t m);
[[nodiscard]] int restore_part_snapshot_3d(run_context& rc, std::span<int32_t> a1, std::span<int32_t> a2,
                                           std::span<int32_t> a3, std::span<int32_t> a4, int32_t n,
                                           std::span<int32_t> b1, std::span<int32_t> b2,
                                           std::span<int32_t> b3, int32_t m);
[[nodiscard]] int save_part_snapshot_2d(run_context& rc, std::span<const int32_t> a1, std::span<const int32_t> a2,
                                        std::span<const int32_t> a3, int32_t n, std::span<const int32_t> b1,
                                        std::span<const int32_t> b2, int32_t m);
[[nodiscard]] int restore_part_snapshot_2d(run_context& rc, std::span<int32_t> a1, std::span<int32_t> a2,
                                           std::span<int32_t> a3, int32_t n, std::span<int32_t> b1,
                                           std::span<int32_t> b2, int32_t m);

}  // namespace hf::run
