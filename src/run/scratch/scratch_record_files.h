// Scratch record files: the per-run files of shells, bricks, quadratic shells,
// 20-node bricks and boundary records, each a record file over its scratch
// unit, and the part snapshots. The brick file also turns the bricks of a
// group on reading when most of them are left-handed, keeps the decisions
// for the walks that follow, and keeps the group's mark through a
// replacement.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "run/scratch/record_file.h"

namespace hf::run {

struct run_context;

// Record lengths in 32-bit words.
inline constexpr int32_t shell_record_words = 17;
inline constexpr int32_t element_record_words = 10;
inline constexpr int32_t quadratic_shell_record_words = 17;
inline constexpr int32_t quadratic_element_record_words = 22;
inline constexpr int32_t boundary_record_words = 10;
inline constexpr int32_t beam_record_words = 30;
inline constexpr int32_t snapshot_record_words = 512;  // the sequential snapshot file

// Bit 6 of the flag word (word 10 of a brick record, word 22 of a 20-node
// brick record): the element opens a group of elements, up to the next
// marked element, that are turned or kept together.
inline constexpr int32_t group_orientation_mark = 64;
// Bits 8 and 9 of the flag word of a marked brick: the group's decision was
// taken where its bricks were formed, over the coordinates they were written
// with (group_decided_on_record), and it turns the group (group_turned_on_record).
// They hold while the coordinates and the merged numbers are those the parts
// produced (brick_record_file::record_decisions_hold).
inline constexpr int32_t group_decided_on_record = 256;
inline constexpr int32_t group_turned_on_record = 512;

// Four-node shells of seventeen words (words 1-4 node numbers, word 5 the
// material; some later words hold reals as raw words). The face-condition
// records share the file, with a negative condition code in word 5.
using shell_record = std::array<int32_t, shell_record_words>;
// Eight-node bricks (node numbers 1-8, material number, flag word).
using element_record = std::array<int32_t, element_record_words>;
// 20-node bricks (node numbers 1-20, material number, flag word).
using quadratic_element_record = std::array<int32_t, quadratic_element_record_words>;
// Boundary-condition and load records of ten words.
using boundary_record = std::array<int32_t, boundary_record_words>;
// Beams of thirty words (nodes 1-3, material; reals and codes as raw words).
using beam_record = std::array<int32_t, beam_record_words>;

// Quadratic shells, the fields in record order.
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

template <>
struct record_layout<quadratic_shell_fields> {
  static constexpr std::size_t words = quadratic_shell_record_words;
  using words_type = std::array<int32_t, words>;
  static words_type pack(const quadratic_shell_fields& fields);
  static void unpack(const words_type& words, quadratic_shell_fields& fields);
};

// The votes of a group of bricks on its orientation: the live bricks
// (material 1 or more) of positive and of negative centre volume. A flat
// brick, a deleted one and one with a node outside the coordinates do not
// vote.
struct orientation_votes {
  int64_t right_handed = 0;
  int64_t left_handed = 0;
  orientation_votes& operator+=(const orientation_votes& o) {
    right_handed += o.right_handed;
    left_handed += o.left_handed;
    return *this;
  }
};
// Counts the vote of one brick record over the coordinate arrays. A corner
// node n within stand_in takes the coordinates of node stand_in[n-1], the
// node that stands for its merged node (the coordinates as merged); past
// its end, or with none, its own.
void add_orientation_vote(const element_record& r, std::span<const float> x, std::span<const float> y,
                          std::span<const float> z, orientation_votes& votes,
                          std::span<const int32_t> stand_in = {});
// Counts the votes of records before the first marked one; the number of
// those records (records.size() when none is marked).
std::size_t add_votes_before_mark(std::span<const element_record> records, std::span<const float> x,
                                  std::span<const float> y, std::span<const float> z, orientation_votes& votes,
                                  std::span<const int32_t> stand_in = {});
// The decision of a group: right-handed less left-handed bricks, whose sign
// the conversion keeps; below 0 the group is turned, 0 (a tie, or no vote)
// keeps it.
inline float orientation_decision_of(const orientation_votes& v) {
  return static_cast<float>(v.right_handed - v.left_handed);
}

// The brick file: a record file of element_record whose append, read and
// replace keep the group orientation marks. Bricks are replaced, never
// rewritten, so that the mark of the run a record opened survives.
class brick_record_file : private record_file<element_record> {
public:
  using record_file::at_end;
  using record_file::position;
  using record_file::record_file;
  using record_file::record_type;
  using record_file::size;
  using record_file::unit;
  // Reads the next record as stored.
  using record_file::read_next;
  // Moves the cursor to the start; the coordinates are checked anew at the
  // next mark read.
  void rewind() {
    record_file::rewind();
    coordinates_checked_ = false;
  }
  // Walks of the records on several threads (see record_file_words).
  using record_file::flush_for_shared_reads;
  using record_file::set_position;
  // Records first, first + 1, ... as stored into records (no turning).
  [[nodiscard]] int read_records_after_flush(int32_t first, std::span<element_record> records) const {
    static_assert(sizeof(element_record) == element_record_words * sizeof(int32_t));
    return read_run_after_flush(
        first, {records.empty() ? nullptr : records.front().data(), records.size() * element_record_words});
  }
  // The decision a walk by other means left: the margin of the group it
  // read last (orientation_decision_of).
  void set_orientation_decision(float margin) { orientation_decision_ = margin; }
  // The decisions of the groups that such a walk counted over these records
  // and coordinates, (marked record, decision) in record order, kept for the
  // reads that follow as read_next_oriented keeps its own.
  void remember_group_decisions(std::vector<std::pair<int32_t, float>> decisions, std::span<const float> x,
                                std::span<const float> y, std::span<const float> z);

  // The node table now holds the coordinates the parts produced, under the
  // plain numbering: the decisions on record hold for them (see
  // record_decisions_hold) until a coordinate or a merged number changes.
  void coordinates_as_produced();
  // The merged numbering of a tolerance merge: stand_in[n-1] is the node
  // whose coordinates node n takes in the votes (the first node of its
  // merged number); empty when no two nodes share a number. The votes after
  // it are counted over the coordinates as merged.
  void set_merged_nodes(std::vector<int32_t> stand_in);
  std::span<const int32_t> merged_nodes() const { return stand_in_; }
  // True when every group's decision is on its marked record and holds for
  // these coordinates: every marked record appended carries it, no record
  // was replaced, no merge joined nodes, and the coordinates are those of
  // coordinates_as_produced. The walks then take the decisions without a vote.
  bool record_decisions_hold(std::span<const float> x, std::span<const float> y, std::span<const float> z);
  // The margin a decision on record stands for: -1 turns, 1 keeps.
  static float recorded_decision(const element_record& marked) {
    return (marked[9] & group_turned_on_record) != 0 ? -1.0f : 1.0f;
  }

  // A pending mark is set on the written copy; the caller's record is unchanged.
  [[nodiscard]] int append(const element_record& record);
  // Appends the records in order, as append would one at a time.
  [[nodiscard]] int append_all(std::span<const element_record> records);
  // Reads the next record and turns it (nodes 1-4 and 5-8 exchanged, flipped 1)
  // when the group it belongs to has more left-handed bricks than
  // right-handed ones (orientation_votes); a tie keeps the order. A marked
  // record opens its group: the votes of the group's records, from it up to
  // the next marked record or the end of the file, are counted then, on up
  // to `workers` threads once the group is long. x, y, z are the node
  // coordinates, node n at index n-1. Records before the first mark read
  // follow the decision in force. No further record: flipped is left alone.
  [[nodiscard]] int read_next_oriented(element_record& record, int32_t& flipped, std::span<const float> x,
                                       std::span<const float> y, std::span<const float> z,
                                       int32_t workers = 1);
  // Writes record n as given; keeps the run its old record opened: the mark
  // moves to record n+1, or to the next appended record when n is the last.
  // n outside 1 to size() does nothing.
  [[nodiscard]] int replace(int32_t n, const element_record& record);
  // Replaces, in record order, each record that edit(n, record) changes and
  // answers true for, as replace would one at a time, until edit answers
  // false to more (more is true on entry). The file is read once in record
  // order and the changed stretch written back in one sequential pass, so a
  // long list costs no seek a record. Leaves the file rewound.
  template <typename Edit>
  [[nodiscard]] int replace_where(Edit&& edit);

  bool has_pending_group_mark() const { return pending_group_mark_ != 0; }
  // The margin of the group last opened by a read (orientation_decision_of;
  // below 0 turns); kept across rewinds and runs.
  float orientation_decision() const { return orientation_decision_; }
  // Count, cursor and the pending mark to 0; the orientation decision stays.
  void clear();

private:
  // Reads records 1 to size() in order into table.
  [[nodiscard]] int read_all(std::vector<element_record>& table);
  // Writes table records first to last (numbers from 1) in order.
  [[nodiscard]] int write_stretch(const std::vector<element_record>& table, int32_t first, int32_t last);
  // Adds the votes of records first, first + 1, ... up to the next marked
  // record or the end of the file.
  [[nodiscard]] int count_group_votes(int32_t first, std::span<const float> x, std::span<const float> y,
                                      std::span<const float> z, int32_t workers, orientation_votes& votes);
  // The same one record at a time, each read's failure reported.
  [[nodiscard]] int count_votes_record_by_record(int32_t first, std::span<const float> x, std::span<const float> y,
                                                 std::span<const float> z, orientation_votes& votes);
  static bool carries_mark(const element_record& r);
  static void add_mark(element_record& r);

  // The decision of the group record n opens, from the memo of the last
  // votes when the records and the coordinates are those they were counted
  // over, else counted and kept there.
  [[nodiscard]] int decide_group(int32_t n, const element_record& opening, std::span<const float> x,
                                 std::span<const float> y, std::span<const float> z, int32_t workers,
                                 float& decision);
  // A write of the records: the memo's decisions are of other records.
  void written() { ++generation_; }
  // A replacement of records: a decision on record may no longer be theirs.
  void replaced() {
    written();
    records_replaced_ = true;
  }
  // Notes whether the marked records appended carry their decision.
  void note_appended_marks(std::span<const element_record> records);
  // Takes the checksum of the coordinates unless this walk has taken it.
  void check_coordinates(std::span<const float> x, std::span<const float> y, std::span<const float> z);

  int32_t pending_group_mark_ = 0;  // the next append carries the mark
  float orientation_decision_ = 1.0f;
  // The memo of group decisions: (marked record, decision) in record order,
  // valid for the records of generation memo_generation_ and coordinates of
  // checksum memo_coordinates_ (coordinate_checksum). The checksum is taken
  // once a walk: at the first mark read after a rewind or a write, or when
  // the coordinates lie elsewhere.
  uint64_t generation_ = 1;
  uint64_t memo_generation_ = 0;
  uint64_t memo_coordinates_ = 0;
  std::vector<std::pair<int32_t, float>> memo_;
  bool coordinates_checked_ = false;
  uint64_t checked_coordinates_ = 0;
  std::array<const float*, 3> checked_at_{};
  std::size_t checked_nodes_ = 0;
  // The decisions on record: whether every marked record appended since the
  // last clear carries one and none was replaced, and the checksum of the
  // coordinates they hold for (taken at the first check after
  // coordinates_as_produced).
  bool all_marks_decided_ = true;
  bool records_replaced_ = false;
  bool adopt_produced_ = false;
  bool produced_known_ = false;
  uint64_t produced_coordinates_ = 0;
  std::vector<int32_t> stand_in_;
};

// A checksum of the node coordinates, their 32-bit words weighted by their
// place: changing any one word always changes it.
uint64_t coordinate_checksum(std::span<const float> x, std::span<const float> y, std::span<const float> z);

template <typename Edit>
int brick_record_file::replace_where(Edit&& edit) {
  std::vector<element_record> table;
  if (const int status = read_all(table); status != io_ok) return status;
  const int32_t count = size();
  int32_t first = 0;
  int32_t last = 0;
  bool more = true;
  for (int32_t n = 1; n <= count && more; ++n) {
    element_record& slot = table[static_cast<std::size_t>(n - 1)];
    element_record edited = slot;
    if (!edit(n, edited, more)) continue;
    if (first == 0) first = n;
    last = n;
    const bool old_marked = carries_mark(slot);
    slot = edited;
    // The mark of the run the old record opened moves on, as in replace.
    if (n == count) {
      pending_group_mark_ = 1;
      continue;
    }
    pending_group_mark_ = 0;
    if (!old_marked) continue;
    add_mark(table[static_cast<std::size_t>(n)]);
    last = n + 1;
  }
  rewind();
  if (first == 0) return io_ok;
  replaced();
  return write_stretch(table, first, last);
}

// The record files of a run, named by what they hold. Each is bound to its
// unit in one place, the constructor:
//   FILE               UNIT (run_unit)             RECORD
//   shells             shell_records               shell_record
//   bricks             element_records             element_record
//   quadratic_shells   quadratic_shell_records     quadratic_shell_fields
//   quadratic_bricks   quadratic_element_records   quadratic_element_record
//   boundary_records   boundary_records            boundary_record
//   beams              beam_records                beam_record
// The units are opened by the run set-up and closed by the end of a run.
struct scratch_record_files {
  explicit scratch_record_files(command_io& io);

  record_file<shell_record> shells;
  brick_record_file bricks;
  record_file<quadratic_shell_fields> quadratic_shells;
  record_file<quadratic_element_record> quadratic_bricks;
  record_file<boundary_record> boundary_records;
  record_file<beam_record> beams;
};

// Forgets the records of every file (counts, cursors and the pending mark);
// the orientation decision of the brick file stays.
void reset_scratch_record_files(scratch_record_files& files);

// The signed volume of a hexahedron at the centre of its reference cube (the
// one-point volume times the sign of the Jacobian determinant there). Corner
// numbering: 1-4 the bottom face, 5-8 the top face above them. Formed in
// double from the corners' differences to corner 1, so that a small brick
// far from the origin keeps its digits; rounded to 32 bits at the end.
float hexahedron_centre_signed_volume(const std::array<float, 8>& x, const std::array<float, 8>& y,
                                      const std::array<float, 8>& z);

// Part snapshots, on their sequential unit. Each array is written from the start of the file as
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
