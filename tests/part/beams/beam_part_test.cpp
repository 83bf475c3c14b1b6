// Beam parts: the options read from typed lines, and the copies they
// generate read back from the point file, the beam file and the shell file.
#include "part/beams/beam_part.h"

#include <gtest/gtest.h>

#include <bit>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "run/run_context.h"
#include "run/scratch/point_buffer.h"
#include "run/utilities/word_conversions.h"
#include "run/work_space/part_records.h"

namespace hf::part {
namespace {

using run::real_bits;

// Gives a record word back as a float by its bits, the reverse of real_bits. The records are
// integer words throughout, so a plain conversion would turn the bits of 1.5 into a huge number.
float real(int32_t w) { return std::bit_cast<float>(w); }

// A test calls read, then generate, then beams, shells or points. The members outlive the calls,
// so a second generate continues the node counts and the joint table of the first, as a further
// copy of the part does.
class BeamPart : public ::testing::Test {
 protected:
  BeamPart() : rc_(std::make_unique<run::run_context>()) {
    run::run_context& rc = *rc_;
    struct unit_length { int32_t unit, bytes; };
    // Lengths are in bytes, hence the factor 4 on the words of a point record; 68 and 120 bytes
    // are 17 and 30 words.
    for (const auto& u : {unit_length{7, 4 * run::point_record_words}, unit_length{8, 68}, unit_length{15, 120}}) {
      EXPECT_EQ(rc.io.units.open_scratch(u.unit, run::unit_form::unformatted, run::unit_access::direct, u.bytes),
                run::io_ok);
    }
    EXPECT_TRUE(rc.ws.allocate(200'000));
    EXPECT_TRUE(rc.ws.resize_ws_array(run::ws_slot::part_ranges, run::part_range_words));
    EXPECT_TRUE(rc.ws.resize_ws_array(run::ws_slot::part_values, run::part_value_words));
    rc.state.set_state_word(run::state_word::parts_started, 1);
    // Stands in for the keyboard. Once the typed lines run out it answers endpart, so a test may
    // leave that line out and the reading still ends.
    rc.io.hooks.next_console_line = [this](run::command_io&, std::string_view, std::string& line) {
      line = typed_.empty() ? std::string("endpart") : typed_.front();
      if (!typed_.empty()) typed_.pop_front();
      return 0;
    };
  }
  run::run_context& rc() { return *rc_; }

  // Reads the options from the typed lines; the transcript in output.
  beam_part_status read(std::vector<std::string> lines) {
    // Replaces the whole queue, so lines that an earlier read left untaken are not carried into
    // this one.
    typed_.assign(lines.begin(), lines.end());
    ::testing::internal::CaptureStdout();
    const beam_part_status status = read_beam_part_options(rc(), options, services, data);
    output = ::testing::internal::GetCapturedStdout();
    return status;
  }
  // Copies count from 0. The slide offset is added to the interface number of the si command.
  // False means that the part was stopped; output holds the messages of this call alone.
  bool generate(int32_t copy = 0, int32_t slide_offset = 0) {
    ::testing::internal::CaptureStdout();
    const bool whole = generate_beam_part(
        {.rc = rc(), .options = options, .joints = joints, .copy = copy, .slide_interface_offset = slide_offset},
        data);
    output = ::testing::internal::GetCapturedStdout();
    return whole;
  }
  // Section 1 with the y thickness from y0 to y1 along the beam and release
  // codes r1, r2 at its ends.
  void define_section(float y0, float y1, int32_t r1, int32_t r2, float displacement) {
    // A failed ASSERT here leaves only this helper, and the test that called it runs on.
    ASSERT_TRUE(rc().ws.resize_ws_array(run::ws_slot::beam_section_records, 100));
    std::span<int32_t> s = rc().ws.array(run::ws_slot::beam_section_records);
    // The bits of 0.0 are all zero, so words that hold integers start at 0 as well.
    std::fill(s.begin(), s.end(), real_bits(0.0f));
    s[0] = real_bits(y0);
    s[1] = real_bits(y1);
    s[10] = r1;
    s[11] = r2;
    s[12] = real_bits(4.0f);  // first of the three values at the first end
    s[15] = real_bits(8.0f);  // and at the second
    s[18] = real_bits(displacement);
  }
  // Reads a scratch file from its start to its end. The rewind matters because the file was last
  // used for writing, and it lets a test read the same file twice.
  template <typename File>
  static std::vector<typename File::record_type> records_of(File& file) {
    std::vector<typename File::record_type> out(static_cast<std::size_t>(file.size()));
    file.rewind();
    for (auto& r : out) EXPECT_EQ(file.read_next(r), 0);
    return out;
  }
  std::vector<run::beam_record> beams() { return records_of(rc().scratch.beams); }
  std::vector<run::shell_record> shells() { return records_of(rc().scratch.shells); }
  // The points written, the buffer flushed first.
  std::vector<std::array<float, 4>> points() {
    // Generated points may still wait in the buffer, and the point file would then lack them. An
    // empty buffer is not flushed again.
    if (rc().points.point_count != 0) {
      EXPECT_EQ(run::transform_buffered_points(rc(), rc().ws.array(run::ws_slot::part_values), 1), 0);
    }
    // Room for 4096 points, far above the handful that any test here reads back; count says how
    // many entries were filled.
    std::vector<float> x(4096), y(4096), z(4096);
    std::vector<int32_t> tags(4096);
    int32_t count = 0;
    EXPECT_EQ(run::read_point_records(rc(), x, y, z, tags, 1, count), 0);
    std::vector<std::array<float, 4>> out;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
      out.push_back({x[i], y[i], z[i], static_cast<float>(tags[i])});
    }
    return out;
  }

  std::unique_ptr<run::run_context> rc_;
  // Lines not yet handed to the reader, taken from the front by the console hook.
  std::deque<std::string> typed_;
  part_option_words options;
  transformation_services services;
  // Kept between copies, so that the joints filled by copy 0 can be checked after copy 1.
  solver::joint_table joints;
  beam_part_data data;
  std::string output;
};

// One part with every kind of command. A point may be cartesian (rt), cylindrical (cy) or
// spherical (sp), and is stored as typed along with its kind.
TEST_F(BeamPart, ReadsPointsSetsSlideJointsAndPartOptions) {
  ASSERT_EQ(read({"rt 0 0 0 ;", "cy 10 90 0 dz 1 ;", "sp 5 30 45 dx 1 ry 1 dx 0 ;", ";", "bm 1 2 4 1 0 3",
                  "si 5 ffn 100 ;", "jt 3 2 1 1", "mate 7", "endpart"}),
            beam_part_status::read);
  EXPECT_TRUE(output.empty()) << output;
  ASSERT_EQ(data.points.size(), 3u);
  EXPECT_EQ(data.points[0].code, 0);
  EXPECT_EQ(data.points[1].kind, beam_point_kind::cylindrical);
  EXPECT_EQ(data.points[1].xyz, (std::array<float, 3>{10.0f, 90.0f, 0.0f}));
  // Each constraint flag has its own place in the code, a power of 8: dz adds 64 and ry adds 4096,
  // while dy adds 8 in the refusal test below.
  EXPECT_EQ(data.points[1].code, 64);
  EXPECT_EQ(data.points[2].kind, beam_point_kind::spherical);
  EXPECT_EQ(data.points[2].code, 4096);  // dx given twice keeps the last value
  ASSERT_EQ(data.sets.size(), 1u);
  const beam_set& s = data.sets[0];
  // The six numbers of bm in typed order. The 0 for the section is accepted and means that the set
  // has none, whereas a point number of 0 is refused.
  EXPECT_EQ((std::array<int32_t, 6>{s.first, s.last, s.elements, s.material, s.section, s.normal}),
            (std::array<int32_t, 6>{1, 2, 4, 1, 0, 3}));
  EXPECT_EQ(data.slide.interface, 5);
  EXPECT_EQ(data.slide.normal_failure_force, 100.0f);
  // Options that were not typed stay at the undefined value, which keeps them apart from a typed
  // 0.
  EXPECT_EQ(data.slide.shear_failure_force, run::undefined_real);
  EXPECT_EQ(data.slide.shear_force_exponent, run::undefined_real);
  ASSERT_EQ(data.joints.size(), 1u);
  EXPECT_EQ(data.joints[0].point, 1);
  // The command mate is a general part option, so its value lands in options and not in data.
  EXPECT_EQ(options.part_material_number, 7);
  EXPECT_EQ(read({"rt 1 1 1 ;", "abort"}), beam_part_status::aborted);
}

// The typed lines, a piece of the message they must cause, and how many points and sets are left
// afterwards.
struct refusal_row {
  const char* name;
  std::vector<std::string> typed;
  const char* message;
  std::size_t points, sets;
};

// A refused option does not take its point with it: the rest of the point is read from the next
// line, so those rows keep 1 point. A refused bm adds no set.
TEST_F(BeamPart, RefusesACommandAndGoesOn) {
  const refusal_row rows[] = {
      {"unknown constraint option", {"rt 1 2 3 dq", "dz 1 ;"}, " error - illegal boundary constraint option", 1, 0},
      {"flag other than 0 or 1", {"rt 1 2 3 dx 2", "dy 1 ;"}, " error - illegal displacement or rotation flag", 1, 0},
      {"first point 0", {"bm 0 2 3 1 0 1"}, " error - illegal displacement or rotation flag", 0, 0},
      {"normal point 0", {"bm 1 2 3 1 0 0"}, " error - illegal displacement or rotation flag", 0, 0},
      {"negative material", {"bm 1 2 3 -1 0 1"}, " error - illegal material number", 0, 0},
      {"unknown command", {"foo"}, " error - illegal beam command", 0, 0},
      {"unknown sliding interface option", {"si 1 zz"}, " error - illegal sliding interface option", 0, 0},
  };
  // The rows share one fixture, so the counts also show that read starts from empty lists: the
  // third row expects 0 points after two rows that left 1 each.
  for (const refusal_row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(read(r.typed), beam_part_status::read);
    EXPECT_NE(output.find(r.message), std::string::npos) << output;
    EXPECT_EQ(data.points.size(), r.points);
    EXPECT_EQ(data.sets.size(), r.sets);
  }
  // The refused flag is left as it was: only dy is set.
  ASSERT_EQ(read({"rt 1 2 3 dx 2", "dy 1 ;"}), beam_part_status::read);
  EXPECT_EQ(data.points[0].code, 8);
}

TEST_F(BeamPart, RefusesPointsSetsAndJointsBeyondTheArrays) {
  for (const auto& [line, limit] : {std::pair{"rt 0 0 0 ;", max_beam_points}, std::pair{"bm 1 2 1 1 0 1", max_beam_sets},
                                    std::pair{"jt 1 1 1 1", max_beam_joints}}) {
    SCOPED_TRACE(line);
    // One line more than the list can hold, so that exactly the last one is refused.
    std::vector<std::string> lines(static_cast<std::size_t>(limit) + 1, line);
    ASSERT_EQ(read(lines), beam_part_status::read);
    EXPECT_NE(output.find(" error - beam part is too complicated"), std::string::npos) << output.substr(0, 200);
    // Each case fills only one of the three lists and the others are empty, so the sum is the size
    // of the list under test.
    EXPECT_EQ(data.points.size() + data.sets.size() + data.joints.size(), static_cast<std::size_t>(limit));
  }
}

TEST_F(BeamPart, DividesASetIntoElementsWithNewNodesBetweenItsEnds) {
  // Numbers in the beam records continue from this count: the three typed points become nodes 11
  // to 13 and the two new ones 14 and 15.
  rc().counts.node_count = 10;  // an earlier part
  ASSERT_EQ(read({"rt 0 0 0 ;", "rt 3 0 0 ;", "rt 0 1 0 ;", "bm 1 2 3 2 0 3"}), beam_part_status::read);
  ASSERT_TRUE(generate());
  const std::vector<std::array<float, 4>> p = points();
  ASSERT_EQ(p.size(), 5u);
  // New nodes follow the typed points in the file. Three elements over a length of 3 put them at x
  // = 1 and x = 2.
  EXPECT_EQ(p[3], (std::array<float, 4>{1.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(p[4], (std::array<float, 4>{2.0f, 0.0f, 0.0f, 0.0f}));
  const std::vector<run::beam_record> b = beams();
  ASSERT_EQ(b.size(), 3u);
  // First node, second node, normal node and material. The normal point 3 is node 13 in each
  // element, and the last element ends on typed point 2, node 12.
  const std::array<std::array<int32_t, 4>, 3> expected{{{11, 14, 13, 2}, {14, 15, 13, 2}, {15, 12, 13, 2}}};
  for (std::size_t e = 0; e < 3; ++e) {
    EXPECT_EQ((std::array<int32_t, 4>{b[e][0], b[e][1], b[e][2], b[e][3]}), expected[e]) << e;
    EXPECT_EQ(b[e][21], 0);  // no section
    EXPECT_EQ(real(b[e][17]), run::undefined_real);
  }
  EXPECT_EQ(rc().counts.node_count, 15);
  EXPECT_EQ(rc().counts.beam_count, 3);
  EXPECT_EQ(options.part_material_number, 2);
}

// With two elements the middle node lies halfway, so the thickness there is 1.5, and the value
// going from 4 to 8 is 6.
TEST_F(BeamPart, InterpolatesTheSectionAlongTheSet) {
  define_section(1.0f, 2.0f, 7, 9, 0.8f);
  ASSERT_EQ(read({"rt 0 0 0 ;", "rt 2 0 0 ;", "bm 1 2 2 4 1 1"}), beam_part_status::read);
  ASSERT_TRUE(generate());
  const std::vector<run::beam_record> b = beams();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(real(b[0][4]), 1.0f);
  EXPECT_EQ(real(b[0][5]), 1.5f);
  EXPECT_EQ(real(b[1][4]), 1.5f);
  EXPECT_EQ(real(b[1][5]), 2.0f);
  EXPECT_EQ(real(b[0][10]), 4.0f);  // the end values at each node of the element
  EXPECT_EQ(real(b[0][13]), 6.0f);
  EXPECT_EQ(real(b[1][13]), 8.0f);
  // Release codes are not interpolated. The 9 of the second end appears only at the last node of
  // the set, and the other three element ends carry 7.
  EXPECT_EQ((std::array<int32_t, 4>{b[0][8], b[0][9], b[1][8], b[1][9]}), (std::array<int32_t, 4>{7, 7, 7, 9}));
  EXPECT_EQ(real(b[0][16]), 0.4f);  // the displacement shared by the two
  EXPECT_EQ(b[1][21], 1);
  EXPECT_EQ(rc().counts.highest_material, 4);
}

// The set of material 0 makes no elements, and the set that names point 9 of 2 is reported.
// Neither stops the part or uses up a node, so the third set is made as if it stood alone.
TEST_F(BeamPart, SkipsSetsOfMaterialZeroAndSetsOutsideThePoints) {
  ASSERT_EQ(read({"rt 0 0 0 ;", "rt 4 0 0 ;", "bm 1 2 2 0 0 1", "bm 1 9 2 1 0 1", "bm 1 2 2 1 0 1"}),
            beam_part_status::read);
  ASSERT_TRUE(generate());
  EXPECT_NE(output.find(" error - index out of range"), std::string::npos) << output;
  const std::vector<run::beam_record> b = beams();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0][1], 3);  // the first node made is local node 3 all the same
  const std::vector<std::array<float, 4>> p = points();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[2][0], 2.0f);
}

// The point (0, 2, 0) becomes radius 2 at 90 degrees. The system is set before read, which leaves
// it in place.
TEST_F(BeamPart, ConvertsThePointsToThePartSystemOnce) {
  data.system = part_coordinate_kind::cylindrical;
  ASSERT_EQ(read({"rt 10 0 5 ;", "rt 0 2 0 ;"}), beam_part_status::read);
  ASSERT_TRUE(generate());
  EXPECT_EQ(data.points[0].xyz, (std::array<float, 3>{10.0f, 0.0f, 5.0f}));
  EXPECT_FLOAT_EQ(data.points[1].xyz[0], 2.0f);
  EXPECT_FLOAT_EQ(data.points[1].xyz[1], 90.0f);
  // Converting again would take (2, 90) for x and y and give an angle near 88.7, so the unchanged
  // 90 shows that the points were left alone.
  ASSERT_TRUE(generate(1));
  EXPECT_FLOAT_EQ(data.points[1].xyz[1], 90.0f);  // a later copy converts nothing
}

// Each copy has 3 nodes, the two points and one between them. With the offset 2, interface 5 is
// written as 7.
TEST_F(BeamPart, WritesSlideRecordsAndAdvancesJointsPerCopy) {
  ASSERT_EQ(read({"rt 0 0 0 ;", "rt 2 0 0 ;", "bm 1 2 2 1 0 1", "si 5 ffn 100 esf 2 ;", "jt 3 2 2 1",
                  "jt 101 1 1 0"}),
            beam_part_status::read);
  ASSERT_TRUE(generate(0, 2));
  // Checked before the next generate, which replaces output. The joint that cannot be filled
  // brings a warning only, and the copy still counts as whole.
  EXPECT_NE(output.find(" warning - cannot assign nodes to joint      101"), std::string::npos) << output;
  ASSERT_TRUE(generate(1, 2));
  const std::vector<run::shell_record> s = shells();
  ASSERT_EQ(s.size(), 6u);  // three nodes a copy
  // A slide record stands for one node, whose number is repeated in the four node words.
  EXPECT_EQ((std::array<int32_t, 5>{s[2][0], s[2][1], s[2][2], s[2][3], s[2][4]}),
            (std::array<int32_t, 5>{3, 3, 3, 3, -2}));
  EXPECT_EQ(real(s[2][5]), 2.0f);
  EXPECT_EQ(real(s[2][6]), run::undefined_real);
  EXPECT_EQ(s[2][7], 7);
  EXPECT_EQ(real(s[2][9]), 100.0f);
  EXPECT_EQ(s[3][0], 4);
  EXPECT_EQ(rc().counts.shell_record_count, 6);
  // Point 2 is node 2 in copy 0 and node 2 + 3 = 5 in copy 1. The last number of the jt command
  // moves the joint on by 1 per copy, from 3 to 4.
  EXPECT_EQ(joints.entry(3)[2], 2);
  EXPECT_EQ(joints.entry(4)[2], 5);
  EXPECT_EQ(rc().counts.node_count, 6);
}

// The first set asks for 4999 new nodes. The count stops at 1001, the 2 points and 999 new nodes,
// and no element is written for either set.
TEST_F(BeamPart, StopsAPartOfTooManyNodesKeepingTheNodesWritten) {
  ASSERT_EQ(read({"rt 0 0 0 ;", "rt 1 0 0 ;", "bm 1 2 5000 1 0 1", "bm 1 2 1 1 0 1"}), beam_part_status::read);
  EXPECT_FALSE(generate());
  EXPECT_NE(output.find(" error - beam part is too complicated"), std::string::npos) << output;
  EXPECT_EQ(rc().counts.node_count, 1001);
  EXPECT_TRUE(beams().empty());
}

}  // namespace
}  // namespace hf::part
