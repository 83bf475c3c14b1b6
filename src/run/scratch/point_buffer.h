// Point buffer and global transformations: the nodes of every finished part
// reach the global point file (unit 7) through one buffer of 128 points. A full
// buffer is transformed by the global transformations of the current part copy
// and the global scale, offset and axis order, widens the part's extent box and
// is written as the next 2052-byte record.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace hf::run {

struct run_context;

inline constexpr int32_t points_per_buffer = 128;
inline constexpr int32_t words_per_buffered_point = 4;  // x, y, z (reals), tag
inline constexpr int32_t point_buffer_words = points_per_buffer * words_per_buffered_point;
// A point record: the point count, then all 512 words of the buffer.
inline constexpr int32_t point_record_words = 1 + point_buffer_words;

// point_buffer: entry k (from 0) holds x, y, z as raw real words and the tag in
// words 4k .. 4k+3 of `entries`; the first point_count entries are valid.
struct point_buffer {
  int32_t point_count = 0;          // 0 to 128
  int32_t point_record_number = 0;  // last record written to unit 7, 0 when none
  std::array<int32_t, point_buffer_words> entries{};
};

// global_transformation_record: 17 reals.
//   WORD  CONTENT
//    1    type (0 none, 1 affine, 2 cylindrical, 3 spherical)
//   2-10  3 by 3 matrix by rows (m11, m12, m13, m21, ...)
//  11-13  translation
//  14-17  kept for the replication code, not read here
inline constexpr int32_t global_transformation_words = 17;
inline constexpr int32_t max_global_transformations = 20;
using global_transformation_record = std::array<float, global_transformation_words>;

enum class global_transformation_type : int32_t { none = 0, affine = 1, cylindrical = 2, spherical = 3 };

// The transformations of the part copy being generated; the last one pushed
// acts first on a point.
struct global_transformation_stack {
  int32_t count = 0;
  std::array<global_transformation_record, max_global_transformations> records{};
  // A point these transformations sent beyond the coordinate limit has been
  // told (once a part copy).
  bool beyond_limit_told = false;
};

// Pushes a record; false (and nothing stored) when the stack already holds 20.
[[nodiscard]] bool push_global_transformation(global_transformation_stack& stack,
                                              const global_transformation_record& record);
void clear_global_transformations(global_transformation_stack& stack);

// The status of the point-file operations: 0 done; an I/O status when a read or
// write of unit 7 failed, which has been reported and has ended the run.
inline constexpr int point_output_too_short = 20001;  // output arrays cannot take the points
inline constexpr int point_record_corrupt = 20002;    // a record's count is outside 0 to 128
// A transformed point reached the coordinate limit: told, and the command
// file's run ended (typed, the point is written as it is and 0 returned).
inline constexpr int point_coordinate_beyond_limit = 20003;

// The point (x, y, z) with its coordinates in the positions that the
// coordinate exchange (state words 4 to 6) gives them; unchanged while the
// three words are not a permutation of 1, 2, 3.
[[nodiscard]] std::array<float, 3> exchanged_point(const run_context& rc, const std::array<float, 3>& xyz);

// Appends a point; a full buffer is transformed and written (see
// transform_buffered_points). part_records and part_number as there.
[[nodiscard]] int append_buffered_point(run_context& rc, float x, float y, float z, int32_t tag,
                                        std::span<int32_t> part_records, int32_t part_number);

// Transforms the buffered points, widens the extent box of part part_number
// (1 from the first; words 1-3 the minimum and 4-6 the maximum x, y, z of its
// 25-word record in part_records; a part outside the array widens nothing),
// writes the buffer as the next record of unit 7 and empties it. An empty
// buffer writes a record of 0 points. A defined point sent to the coordinate
// limit or beyond is refused as a typed coordinate is (" error - coordinate
// ... must be below 3.16E+18 in magnitude", an input error): from a command
// file nothing is written and point_coordinate_beyond_limit returned.
[[nodiscard]] int transform_buffered_points(run_context& rc, std::span<int32_t> part_records,
                                            int32_t part_number);

// Writes the buffer untransformed as the next record when it holds points;
// empties it.
[[nodiscard]] int flush_point_buffer(run_context& rc);
void reset_point_buffer(point_buffer& buffer);

// Reads records first_record to point_record_number and stores their valid
// points from index 0 on; count gets the number stored. The buffer itself is
// left as it is. Output arrays too short for the points: the points that fit
// are stored and point_output_too_short is returned.
[[nodiscard]] int read_point_records(run_context& rc, std::span<float> x, std::span<float> y,
                                     std::span<float> z, std::span<int32_t> tags,
                                     int32_t first_record, int32_t& count);
// The same, each coordinate kept as the 32-bit word the record holds (so a
// node table of words takes them in place, with no staging copy).
[[nodiscard]] int read_point_record_words(run_context& rc, std::span<int32_t> x, std::span<int32_t> y,
                                          std::span<int32_t> z, std::span<int32_t> tags,
                                          int32_t first_record, int32_t& count);
[[nodiscard]] int read_point_tags(run_context& rc, std::span<int32_t> tags, int32_t first_record,
                                  int32_t& count);

// The factor by which the global transformations scale volumes: the product of
// the determinants of the affine records times the three scale factors.
float global_volume_factor(const run_context& rc);

}  // namespace hf::run
