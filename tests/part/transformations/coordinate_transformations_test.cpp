// Coordinate transformation sequences: prompts and messages of every word, the
// order in which chain operations compose, repetition, saved entries and the
// counts given back when the reading ends early.
#include "part/transformations/coordinate_transformations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace hf::part {
namespace {

using vec3 = std::array<float, 3>;

// Asked at the start of a transformation and again after each of the first two points of a
// three-point form; the other prompt follows a chain operation.
constexpr std::string_view first = " coordinate transformation or ; :";
constexpr std::string_view next = " next coordinate transformation:";

// A console that answers one item a prompt from a script and records every
// prompt; "escape" once the script is used up.
class console_session {
public:
    // The script is split at white space, so each word, number or semicolon answers exactly one
    // prompt.
    explicit console_session(std::string_view script) {
        std::istringstream in{std::string(script)};
        for (std::string item; in >> item;) items_.push_back(item);
        io.hooks.next_console_line = [this](run::command_io&, std::string_view prompt, std::string& line) {
            // Recorded before the answer is chosen, so the prompt at which a script runs out is
            // listed too.
            prompts.emplace_back(prompt);
            if (items_.empty()) {
                // An exhausted script cancels the reading instead of leaving it waiting for input,
                // which is how the tests of early endings work.
                line = "escape";
            } else {
                line = items_.front();
                items_.pop_front();
            }
            return 0;
        };
    }
    // The hook captures this, so a copied session would carry a hook that still records into the
    // original object.
    console_session(const console_session&) = delete;
    console_session& operator=(const console_session&) = delete;

    run::command_io io;
    std::vector<std::string> prompts;

private:
    std::deque<std::string> items_;
};

// Holds all that a reading leaves behind, so a test can check status, counts, arrays, prompts and
// printed text after the session itself is gone.
struct sequence_result {
    transformation_read_status status = transformation_read_status::complete;
    int32_t count = 0;
    std::vector<float> r;
    std::vector<float> t;
    std::array<float, 5> normal{};
    std::vector<std::string> prompts;
    std::string output;
    std::size_t points_left = 0;

    // Entries count from 1 and take nine words of r and three of t: entry 2 uses r[9] to r[17] and
    // t[3] to t[5]. The entry must lie within the arrays, as subspan does not check it.
    vec3 apply(int entry, const vec3& p) const {
        const std::span<const float> rs(r);
        const std::span<const float> ts(t);
        return apply_transformation(rs.subspan(static_cast<std::size_t>(9 * (entry - 1))).first<9>(),
                                    ts.subspan(static_cast<std::size_t>(3 * (entry - 1))).first<3>(), p);
    }
};

// Fills the result arrays before a reading; a word that still has this value afterwards was not
// written.
constexpr float unset_word = -7.0f;

// Reads a sequence of count transformations from the script; tf and ftf take
// their points from the list.
sequence_result read_sequence(std::string_view script, int32_t count, std::vector<vec3> points = {},
                              int capacity = -1) {
    console_session session(script);
    std::deque<vec3> queue(points.begin(), points.end());
    transformation_services services;
    // Four recognisable values, which the test of the normal word expects to find behind the
    // offset.
    services.orientation_point = {-1.0f, 4.0f, 5.0f, 6.0f};
    // Hands out the listed points in order and reports an abandoned point once they are used up.
    // The queue is captured by reference, which holds because it outlives the reading call below.
    services.read_point_by_coord_option = [&queue](run::command_io&, float& x, float& y, float& z) {
        if (queue.empty()) return point_abandoned;
        x = queue.front()[0];
        y = queue.front()[1];
        z = queue.front()[2];
        queue.pop_front();
        return point_delivered;
    };
    // A capacity of -1 means room for exactly count entries, with at least one so that a count of
    // -2 still gives valid arrays. A smaller capacity is passed to provoke the refusal for lack of
    // room.
    const int entries = capacity >= 0 ? capacity : std::max(count, 1);
    sequence_result result;
    result.r.assign(static_cast<std::size_t>(9 * entries), unset_word);
    result.t.assign(static_cast<std::size_t>(3 * entries), unset_word);
    result.normal.fill(unset_word);
    // The count goes in as the number of transformations wanted and comes back as the number
    // delivered.
    result.count = count;
    ::testing::internal::CaptureStdout();
    result.status = read_transformation_sequence(session.io, services, result.r, result.t, result.count,
                                                 result.normal);
    // Text still buffered in stdout must reach the capture before it is closed, or messages would
    // be missing from the output.
    std::fflush(stdout);
    result.output = ::testing::internal::GetCapturedStdout();
    result.prompts = session.prompts;
    result.points_left = queue.size();
    return result;
}

// The tolerance absorbs 32-bit rounding: the cosine of 90 degrees comes out as some 1e-8 instead
// of 0.
void expect_point(const vec3& got, const vec3& want) {
    for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(got[j], want[j], 2e-6f) << "coordinate " << j;
}

// Turns the views into strings so that the list can be compared directly with the recorded
// prompts.
std::vector<std::string> prompt_list(std::initializer_list<std::string_view> list) {
    return {list.begin(), list.end()};
}

// One transformation is read per script, so a chain ends at its semicolon, while a three-point
// form ends by itself after the z-coordinate of its third point. Words such as save 1, last and
// repe 3 have no earlier entry to use here, yet they ask their prompts and leave the count at 1.
TEST(TransformationSequence, EveryWordAsksItsPrompts) {
    struct prompt_case {
        std::string_view script;
        std::vector<std::string> prompts;
    };
    const prompt_case cases[] = {
        {";", prompt_list({first})},
        {"rx 1 ;", prompt_list({first, " rotation about x-axis:", next})},
        {"ry 1 ;", prompt_list({first, " rotation about y-axis:", next})},
        {"rz 1 ;", prompt_list({first, " rotation about z-axis:", next})},
        {"mx 1 ;", prompt_list({first, " translation in the x-direction:", next})},
        {"my 1 ;", prompt_list({first, " translation in the y-direction:", next})},
        {"mz 1 ;", prompt_list({first, " translation in the z-direction:", next})},
        {"v 1 2 3 ;", prompt_list({first, " translation in the x-direction:", " translation in the y-direction:",
                                   " translation in the z-direction:", next})},
        {"vect 1 2 3 ;", prompt_list({first, " translation in the x-direction:",
                                      " translation in the y-direction:", " translation in the z-direction:", next})},
        {"rxy ryx rxz rzx ryz rzy inv last ;", prompt_list({first, next, next, next, next, next, next, next, next})},
        {"raxis 10 0 0 0 0 0 1 ;",
         prompt_list({first, " angle of rotation:", " x-coordinate of the local origin:",
                      " y-coordinate of the local origin:", " z-coordinate of the local origin:",
                      " x-component of the axis of rotation:", " y-component of the axis of rotation:",
                      " z-component of the axis of rotation:", next})},
        {"save 1 ;", prompt_list({first, " sequence number:", next})},
        {"scal 2 scale 2 csca 2 ;", prompt_list({first, " scale factor:", next, " scale factor:", next,
                                                 " scale factor:", next})},
        {"xsca 2 ysca 2 zsca 2 ;", prompt_list({first, " x-scale factor:", next, " y-scale factor:", next,
                                                " z-scale factor:", next})},
        {"repe 3 repeat 3 ;", prompt_list({first, " number of repeats:", next, " number of repeats:", next})},
        {"normal 1 ;", prompt_list({first, " translation in the normal direction:", next})},
        {"rt 0 0 0 rect 1 0 0 v 0 1 0",
         prompt_list({first, " next x-coordinate:", " next y-coordinate:", " next z-coordinate:", first,
                      " next x-coordinate:", " next y-coordinate:", " next z-coordinate:", first,
                      " next x-coordinate:", " next y-coordinate:", " next z-coordinate:"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const sequence_result got = read_sequence(c.script, 1);
        EXPECT_EQ(got.count, 1);
        EXPECT_EQ(got.prompts, c.prompts);
    }
}

TEST(TransformationSequence, MapsPointsByTheOperations) {
    struct map_case {
        std::string_view script;
        vec3 point;
        vec3 image;
    };
    // Operations act on the point in the order typed: mx 5 rz 90 takes (1, 0, 0) to (6, 0, 0) and
    // then to (0, 6, 0). The length of a raxis axis does not matter, since (0, 0, 5) turns about z
    // like a unit vector. In the inv case the chain sends (-2, 0, 0) to the origin, so its inverse
    // sends the origin to (-2, 0, 0).
    const map_case cases[] = {
        {";", {1, 2, 3}, {1, 2, 3}},
        {"rx 90 ;", {0, 1, 0}, {0, 0, 1}},
        {"ry 90 ;", {0, 0, 1}, {1, 0, 0}},
        {"rz 90 ;", {1, 0, 0}, {0, 1, 0}},
        {"rz 90 mx 5 ;", {1, 0, 0}, {5, 1, 0}},  // the translation acts after the rotation
        {"mx 5 rz 90 ;", {1, 0, 0}, {0, 6, 0}},
        {"v 1 2 3 my 1 mz 1 ;", {0, 0, 0}, {1, 3, 4}},
        {"mz 2 rxy ;", {1, 2, 3}, {1, 2, -5}},
        {"my 2 rzx ;", {1, 2, 3}, {1, -4, 3}},
        {"mx 2 rzy ;", {1, 2, 3}, {-3, 2, 3}},
        {"mx 2 xsca -1 ;", {1, 2, 3}, {-3, 2, 3}},  // acts like ryz
        {"mx 1 scale 2 ;", {1, 2, 3}, {4, 4, 6}},
        {"my 1 ysca 3 zsca 2 ;", {1, 1, 1}, {1, 6, 2}},
        {"raxis 90 1 0 0 0 0 5 ;", {2, 0, 0}, {1, 1, 0}},
        {"mx 2 ry 90 inv ;", {0, 0, 0}, {-2, 0, 0}},
        {"normal 2 ;", {1, 2, 3}, {1, 2, 3}},
        // Three-point forms: the v point is relative to the first point.
        {"rt 1 0 0 rt 2 0 0 v 0 1 0", {0, 0, 0}, {1, 0, 0}},
        {"rt 1 0 0 rt 2 0 0 v 0 1 0", {0, 1, 0}, {1, 1, 0}},
        {"rt 0 0 0 cyli 1 90 0 rt -1 0 0", {1, 0, 0}, {0, 1, 0}},
        {"rt 0 0 0 rt 0 0 1 sphe 1 0 0", {1, 0, 0}, {0, 0, 1}},
        {"rt 0 0 0 rt 1 0 0 mx 1 ;", {0, 0, 0}, {1, 0, 0}},  // a chain drops the points read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const sequence_result got = read_sequence(c.script, 1);
        ASSERT_EQ(got.status, transformation_read_status::complete);
        expect_point(got.apply(1, c.point), c.image);
    }
}

// The chain is composed in double and stored rounded: steps whose product
// overflows a 32-bit real between them leave what they found, each word as
// the exact composition rounds it; one that ends beyond the range is refused
// with its value and not counted.
TEST(TransformationSequence, ComposesTheChainInDouble) {
    struct compose_case {
        std::string_view script;
        int32_t count;
        int entry;
        std::vector<float> r, t;
    };
    // The first script passes through scales 1e20, 1e40 and 1e20 back to 1, where 1e40 exceeds the
    // largest 32-bit real of about 3.4e38. In the third, the inverse has scale 1e-40 and z
    // translation -1e30 / 1e40 = -1e-10, which the last two scalings turn into 1 and -1e30.
    const compose_case cases[] = {
        {"scal 1e20 scal 1e20 scal 1e-20 scal 1e-20 ;", 1, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}},
        {"zsca 1e30 zsca 1e30 zsca 1e-30 zsca 1e-30 mx 2 ;", 1, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {2, 0, 0}},
        // The inverse of a matrix of 1e40 on the way.
        {"scal 1e20 scal 1e20 mz 1e30 inv scal 1e20 scal 1e20 ;", 1, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1},
         {0, 0, -1e30f}},
        // Powers of a repeat composed from the entry before them: 1e12 cubed,
        // and the translation 1e24 + 1e12 + 1, which rounds to 1e24.
        {"scal 1e12 mz 1 ; repe 3 ;", 3, 3, {1e36f, 0, 0, 0, 1e36f, 0, 0, 0, 1e36f}, {0, 0, 1e24f}},
    };
    for (const compose_case& c : cases) {
        SCOPED_TRACE(c.script);
        const sequence_result got = read_sequence(c.script, c.count);
        ASSERT_EQ(got.status, transformation_read_status::complete) << got.output;
        ASSERT_EQ(got.count, c.count);
        const auto at = static_cast<std::ptrdiff_t>(c.entry - 1);
        // Compared without a tolerance, because the composition in double must round to exactly
        // these words.
        EXPECT_EQ(std::vector<float>(got.r.begin() + 9 * at, got.r.begin() + 9 * at + 9), c.r);
        EXPECT_EQ(std::vector<float>(got.t.begin() + 3 * at, got.t.begin() + 3 * at + 3), c.t);
        expect_point(got.apply(c.entry, {0, 0, 0}), {c.t[0], c.t[1], c.t[2]});  // a finite image of the origin
    }
    struct beyond_case {
        std::string_view script;
        // The first number is how many transformations are asked for, the second how many remain
        // counted after the refusal.
        int32_t count, counted;
        std::string_view message;
    };
    // Entries before the refused one stay valid. With scal 1e15 the repeat gives 1e30 for entry 2,
    // which fits, and 1e45 for entry 3, which does not, so two are counted.
    const beyond_case beyond[] = {
        {"scal 1e20 scal 1e20 ;", 1, 0, " error - transformation 1 reaches 1.00000E+40, beyond the range of reals"},
        {"mx -1e30 xsca 1e20 ;", 1, 0, " error - transformation 1 reaches -1.00000E+50, beyond the range of reals"},
        {"scal 1e20 ; repe 3 ;", 3, 1, " error - transformation 2 reaches 1.00000E+40, beyond the range of reals"},
        {"scal 1e15 ; repe 3 ;", 3, 2, " error - transformation 3 reaches 1.00000E+45, beyond the range of reals"},
    };
    for (const beyond_case& c : beyond) {
        SCOPED_TRACE(c.script);
        const sequence_result got = read_sequence(c.script, c.count);
        EXPECT_EQ(got.status, transformation_read_status::ended_early);
        EXPECT_EQ(got.count, c.counted);
        // The appended line end makes sure that the message stops there and has nothing after it.
        EXPECT_NE(got.output.find(std::string(c.message) + "\n"), std::string::npos) << got.output;
    }
}

TEST(TransformationSequence, RotationUsesTheRealsOfTheAngle) {
    const sequence_result got = read_sequence("rz 30 ;", 1);
    // Angle, sine and cosine are computed in float as the expected values are compared exactly;
    // doing this in double could change the last bit. The matrix is stored row by row, so -sin is
    // its second word.
    const float theta = 30.0f * 0.0174532924f;
    EXPECT_EQ(got.r, (std::vector<float>{std::cos(theta), -std::sin(theta), 0, std::sin(theta), std::cos(theta),
                                         0, 0, 0, 1}));
    EXPECT_EQ(got.t, (std::vector<float>{0, 0, 0}));
}

TEST(TransformationSequence, InverseUndoesTheTransformation) {
    // Entry 2 repeats the chain of entry 1 before inv, which inverts everything read so far in
    // that entry and not just the last operation.
    const sequence_result got = read_sequence("mx 2 ry 90 mz 1 ; mx 2 ry 90 mz 1 inv ;", 2);
    ASSERT_EQ(got.count, 2);
    const vec3 p{0.5f, -1.0f, 3.0f};
    expect_point(got.apply(2, got.apply(1, p)), p);
}

TEST(TransformationSequence, SingularMatrixIsNotInverted) {
    // Scaling by 0 gives a zero matrix, and inv then leaves the entry as it was: every point lands
    // on the translation (1, 0, 0).
    const sequence_result got = read_sequence("scal 0 mx 1 inv ;", 1);
    EXPECT_NE(got.output.find(" warning - singular transformation cannot be inverted"), std::string::npos);
    expect_point(got.apply(1, {5, 5, 5}), {1, 0, 0});
}

TEST(TransformationSequence, EntriesAreIndependentPlacements) {
    const sequence_result got = read_sequence("mx 1 ; my 1 ;", 2);
    // Entry 2 starts from the identity; had it continued entry 1, the origin would land on (1, 1,
    // 0).
    expect_point(got.apply(2, {0, 0, 0}), {0, 1, 0});
}

TEST(TransformationSequence, SaveAndLastCopyEarlierEntries) {
    // The copied entry is the start of a new chain: entry 2 turns (1, 0, 0) to (0, 1, 0) and
    // shifts it to (1, 1, 0), and entry 3 copies entry 2 and shifts on to (1, 2, 0).
    const sequence_result got = read_sequence("rz 90 ; save 1 mx 1 ; last my 1 ;", 3);
    ASSERT_EQ(got.count, 3);
    expect_point(got.apply(2, {1, 0, 0}), {1, 1, 0});
    expect_point(got.apply(3, {1, 0, 0}), {1, 2, 0});
}

TEST(TransformationSequence, SaveAndLastRefuseMissingEntries) {
    struct refuse_case {
        std::string_view script;
        std::string_view message;
    };
    // While entry 1 is being read there is nothing to copy, so even save 1 is refused; the chain
    // goes on unchanged and the entry ends as the identity.
    const refuse_case cases[] = {
        {"save 1 ;", " warning - illegal numbered transformation to be saved"},
        {"save 0 ;", " warning - illegal numbered transformation to be saved"},
        {"last ;", " warning - no previous transformation defined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const sequence_result got = read_sequence(c.script, 1);
        EXPECT_EQ(got.count, 1);
        EXPECT_NE(got.output.find(c.message), std::string::npos) << got.output;
        expect_point(got.apply(1, {1, 2, 3}), {1, 2, 3});
    }
    // An entry cannot copy itself: during the reading of entry 2 only number 1 can be saved.
    const sequence_result ahead = read_sequence("mx 1 ; save 2 ;", 2);
    EXPECT_NE(ahead.output.find(" warning - illegal numbered transformation to be saved"), std::string::npos);
    expect_point(ahead.apply(2, {1, 2, 3}), {1, 2, 3});
}

TEST(TransformationSequence, RepeatFillsPowersOfThePrevious) {
    // The number of repeats includes the entry already there, so repe 4 after entry 1 fills
    // entries 2 to 4, with entry k turning by 30k degrees.
    const sequence_result got = read_sequence("rz 30 ; repe 4 ;", 4);
    ASSERT_EQ(got.status, transformation_read_status::complete);
    ASSERT_EQ(got.count, 4);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const float a = static_cast<float>(30 * k) * 0.0174532924f;
        expect_point(got.apply(k, {1, 0, 0}), {std::cos(a), std::sin(a), 0});
    }
    EXPECT_EQ(got.prompts.back(), next);  // no prompt after the last entry
}

TEST(TransformationSequence, RepeatBeyondTheCountIsCut) {
    // Four were asked for where three entries exist. The repeat then fills only entry 2, with 60
    // degrees, and leaves entry 3 to the rest of the script.
    const sequence_result got = read_sequence("rz 30 ; repe 4 ; mx 7 ;", 3);
    EXPECT_NE(got.output.find(" warning - too many repeated transformations"), std::string::npos);
    ASSERT_EQ(got.count, 3);
    const float a = 60.0f * 0.0174532924f;
    expect_point(got.apply(2, {1, 0, 0}), {std::cos(a), std::sin(a), 0});
    expect_point(got.apply(3, {0, 0, 0}), {7, 0, 0});  // then transformation 3 is read
}

TEST(TransformationSequence, RepeatNeedsTwoAndAPrevious) {
    // A refused repeat does not use up the entry: my 2 is still read into entry 2 here, and into
    // entry 1 in the reading below.
    const sequence_result few = read_sequence("mx 1 ; repe 1 my 2 ;", 2);
    EXPECT_NE(few.output.find(" warning - number of repeats must be greater than 1"), std::string::npos);
    expect_point(few.apply(2, {0, 0, 0}), {0, 2, 0});
    const sequence_result none = read_sequence("repe 2 my 2 ;", 2, {});
    EXPECT_NE(none.output.find(" warning - no previous transformation defined"), std::string::npos);
    expect_point(none.apply(1, {0, 0, 0}), {0, 2, 0});
}

TEST(TransformationSequence, NormalFillsTheOffsetRecord) {
    // Word 0 receives the distance and the four words after it the orientation point of the
    // services. Without the normal word only word 0 is written, as 0, so it tells whether the
    // others mean anything.
    const sequence_result given = read_sequence("normal 2.5 ;", 1);
    EXPECT_EQ(given.normal, (std::array<float, 5>{2.5f, -1.0f, 4.0f, 5.0f, 6.0f}));
    const sequence_result absent = read_sequence(";", 1);
    EXPECT_EQ(absent.normal, (std::array<float, 5>{0.0f, unset_word, unset_word, unset_word, unset_word}));
}

TEST(TransformationSequence, LocalSystemOfThreePoints) {
    // The points are the origin, a point on the local x axis and one on the side of local y. Here
    // x is (0, 1, 0) and y is (-1, 0, 0), so their cross product keeps z at (0, 0, 1).
    const sequence_result got = read_sequence("tf ;", 1, {{1, 0, 0}, {1, 2, 0}, {0, 0, 0}});
    ASSERT_EQ(got.count, 1);
    expect_point(got.apply(1, {1, 0, 0}), {1, 1, 0});   // local x along global y
    expect_point(got.apply(1, {0, 1, 0}), {0, 0, 0});   // local y towards the third point
    expect_point(got.apply(1, {0, 0, 1}), {1, 0, 1});
}

TEST(TransformationSequence, SystemToSystem) {
    // The first three points describe the system to leave and the last three the one to reach. The
    // target has its origin at (0, 0, 5), x along global y and y along global -x, hence (0, 2, 0)
    // goes to (-2, 0, 5).
    const sequence_result got = read_sequence(
        "ftf ;", 1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 5}, {0, 1, 5}, {-1, 0, 5}});
    ASSERT_EQ(got.count, 1);
    expect_point(got.apply(1, {1, 0, 0}), {0, 1, 5});
    expect_point(got.apply(1, {0, 2, 0}), {-2, 0, 5});
}

TEST(TransformationSequence, ZeroLengthAxes) {
    // tf and raxis end the reading; ftf skips its step after reading all six points.
    const sequence_result tf = read_sequence("mx 1 ; tf", 2, {{1, 1, 1}, {1, 1, 1}, {0, 0, 0}});
    EXPECT_NE(tf.output.find(" error - local axis has zero length"), std::string::npos);
    EXPECT_EQ(tf.count, 1);
    EXPECT_EQ(tf.status, transformation_read_status::ended_early);

    const sequence_result raxis = read_sequence("raxis 90 0 0 0 0 0 0", 1);
    EXPECT_NE(raxis.output.find(" error - local axis has zero length"), std::string::npos);
    EXPECT_EQ(raxis.count, 0);

    // The seventh point is there to be left over: one remaining point shows that all six were
    // taken although the first pair already had zero length.
    const sequence_result ftf = read_sequence(
        "mx 3 ftf ;", 1, {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 5}, {0, 1, 5}, {-1, 0, 5}, {9, 9, 9}});
    EXPECT_NE(ftf.output.find(" error - local axis has zero length"), std::string::npos);
    EXPECT_EQ(ftf.count, 1);
    EXPECT_EQ(ftf.points_left, 1u);
    EXPECT_EQ(ftf.prompts.back(), next);
    expect_point(ftf.apply(1, {0, 0, 0}), {3, 0, 0});
}

TEST(TransformationSequence, NoPointEndsTheReading) {
    // Only one of the three points tf needs is available; the next request is abandoned, which
    // drops the unfinished entry 2 but keeps entry 1.
    const sequence_result got = read_sequence("mx 1 ; tf", 2, {{0, 0, 0}});
    EXPECT_EQ(got.count, 1);
    EXPECT_EQ(got.status, transformation_read_status::ended_early);
}

TEST(TransformationSequence, DegenerateThreePoints) {
    // Three points on the x axis leave no direction for local y. The refused form still takes up
    // entry 1, so mx 1 becomes entry 2.
    const sequence_result got = read_sequence("rt 0 0 0 rt 1 0 0 rt 2 0 0 mx 1 ;", 2);
    EXPECT_NE(got.output.find(" error - bad coordinate transformation"), std::string::npos);
    EXPECT_EQ(got.count, 2);  // interactively the reading goes on
    expect_point(got.apply(2, {0, 0, 0}), {1, 0, 0});
    // The refused entry: the first point as translation, the identity matrix.
    const sequence_result coincident = read_sequence("rt 1 1 1 rt 1 1 1 rt 2 0 0", 1);
    EXPECT_NE(coincident.output.find(" error - bad coordinate transformation"), std::string::npos);
    expect_point(coincident.apply(1, {1, 2, 3}), {2, 3, 4});
}

TEST(TransformationSequence, IllegalKeywordKeepsTheCount) {
    struct illegal_case {
        std::string_view script;
    };
    // vect and rect are folded only at the first prompt of a transformation.
    const illegal_case cases[] = {{"mx 1 ; my 2 bogus"}, {"mx 1 ; my 2 vect"}, {"mx 1 ; my 2 rect"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Three transformations are asked for and the keyword fails in the second. The count stays
        // 3 here, unlike a cancelled reading, so a caller must look at the status to notice that
        // entry 3 was not read.
        const sequence_result got = read_sequence(c.script, 3);
        EXPECT_NE(got.output.find(" error - illegal command in coordinate transformation"), std::string::npos);
        EXPECT_EQ(got.status, transformation_read_status::illegal_keyword);
        EXPECT_EQ(got.count, 3);
        expect_point(got.apply(2, {0, 0, 0}), {0, 2, 0});  // operations before the keyword stay
        // Index 6 is the first translation word of entry 3, as 3 * (3 - 1) = 6.
        EXPECT_EQ(got.t[6], unset_word);                     // later entries are not written
    }
}

TEST(TransformationSequence, CancelledReadsGiveFewerTransformations) {
    struct cancel_case {
        std::string_view script;
        int32_t count;
    };
    // What matters is the prompt that is cancelled. At the first prompt of a transformation
    // nothing is kept, even when two are complete; at a later prompt the complete ones are kept,
    // so in the last case entry 2 is lost with its unfinished raxis and entry 1 remains.
    const cancel_case cases[] = {
        {"", 0},                       // at the first prompt
        {"mx 1 ; my 1 ; escape", 0},   // at the first prompt of a later transformation
        {"mx 1 ; rt 0 0 0 escape", 0}, // at the same prompt after a point
        {"mx 1 ; my 1 ; mz", 2},       // inside transformation 3
        {"mx 1 ; my", 1},
        {"mx 1 ; rt 0 0", 1},
        {"mx 1 ; my 1 raxis 1 2 3", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const sequence_result got = read_sequence(c.script, 3);
        EXPECT_EQ(got.count, c.count);
        EXPECT_EQ(got.status, transformation_read_status::ended_early);
    }
}

TEST(TransformationSequence, RefusesArraysTooShortAndCountsBelowOne) {
    // Arrays for one entry are given where two are wanted. The refusal comes before the first
    // prompt, so the script is not consumed and the arrays keep their fill value.
    const sequence_result short_arrays = read_sequence("mx 1 ; mx 1 ;", 2, {}, 1);
    EXPECT_EQ(short_arrays.status, transformation_read_status::no_room);
    EXPECT_EQ(short_arrays.count, 0);
    EXPECT_TRUE(short_arrays.prompts.empty());
    EXPECT_EQ(short_arrays.t[0], unset_word);

    // A negative count comes back as 0 and asks nothing, so callers need not expect a negative
    // number of entries.
    const sequence_result negative = read_sequence("mx 1 ;", -2);
    EXPECT_EQ(negative.count, 0);
    EXPECT_TRUE(negative.prompts.empty());
}

TEST(ThreePointTransformation, RowsAreTheLocalAxes) {
    std::array<float, 9> r{};
    std::array<float, 3> t{};
    // Local x runs from (1, 2, 3) to (1, 4, 3), which normalises to (0, 1, 0) and appears in words
    // 1, 4 and 7 of r; local y is (-1, 0, 0), in words 2, 5 and 8. The first point itself becomes
    // the translation.
    ASSERT_TRUE(set_transformation_from_three_points({1, 2, 3}, {1, 4, 3}, {0, 2, 3}, r, t));
    EXPECT_EQ(t, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(r, (std::array<float, 9>{0, -1, 0, 1, 0, 0, 0, 0, 1}));
    // Equal first and second points give no x axis, which the function reports by returning false.
    EXPECT_FALSE(set_transformation_from_three_points({1, 2, 3}, {1, 2, 3}, {0, 2, 3}, r, t));
}

}  // namespace
}  // namespace hf::part
