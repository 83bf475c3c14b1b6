// Point identifiers: the points of curves, grid, polygon and trimmed
// surfaces they name, their defaults and every refusal.
#include "part/region_commands/point_identifiers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../../run/input/command_text_fixture.h"
#include "node_command_fixture.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

using PointIdentifiers = testing_support::geometry_table_test;

using point = std::array<float, 3>;

TEST_F(PointIdentifiers, NamePointsOfCurvesAndSurfaces) {
    struct found_case {
        const char* identifier;
        point expected;
    };
    // Two numbers name a curve and its point, three a surface and two indices. A zero point index
    // takes the last point, so 1.0 equals 1.3, and a trailing semicolon or blank is ignored. On
    // surface 2 the first index runs fastest over 3 x 2 points: 2.1.2 is point 1 + 3 = 4 and 2.0.0
    // is point 6. On surface 3 a zero first index does not mean the last one: 3.0.0 gives the
    // point of 3.2.2, not that of 3.4.0.
    const found_case cases[] = {
        {"1.1", {4, 5, 6}},           {"1.0", {10, 11, 12}},          {"1.2", {7, 8, 9}},
        {"1.0;", {10, 11, 12}},       {"1.3 ", {10, 11, 12}},
        {"1.2.0", {60, 61, 62}},      {"1.1.3", {30, 31, 32}},        {"1.0.1", {30, 31, 32}},
        {"2.2.1", {2, 2.25f, 2.5f}},  {"2.0.0", {6, 6.25f, 6.5f}},    {"2.1.2", {4, 4.25f, 4.5f}},
        {"3.2.2", {104, 204, 304}},   {"3.3.2", {106, 206, 306}},     {"3.4.3", {105, 205, 305}},
        {"3.0.0", {104, 204, 304}},   {"3.4.0", {105, 205, 305}},
    };
    for (const found_case& c : cases) {
        SCOPED_TRACE(c.identifier);
        point p{};
        captured_output out;
        // The captured text is shown on failure, so an unexpected refusal reports its own message.
        ASSERT_TRUE(find_identified_point(ws, io, tables, c.identifier, p)) << out.text();
        EXPECT_EQ(p, c.expected);
    }
}

TEST_F(PointIdentifiers, RefuseWithTheirMessages) {
    struct refused_case {
        const char* identifier;
        const char* message;
    };
    // The form is judged first: a missing dot, an empty part, a letter or a fourth number is an
    // illegal identifier. A well-formed one can still fail at its definition or at an index. Curve
    // 3 is out of range while curve 2 is in range but not defined, and -1 reads as a number and
    // fails as an index. On surface 3 the limit of the second index depends on the first: 3.1.3 is
    // refused, though 3.4.3 exists.
    const refused_case cases[] = {
        {"3", " error - illegal point identifier"},
        {"3.", " error - illegal point identifier"},
        {".3", " error - illegal point identifier"},
        {"3..2", " error - illegal point identifier"},
        {"3.2.", " error - illegal point identifier"},
        {"a.1", " error - illegal point identifier"},
        {"1.2.3.4", " error - illegal point identifier"},
        {"3.1", " error - curve definition number out of range"},
        {"0.1", " error - curve definition number out of range"},
        {"2.1", " error - curve not defined"},
        {"1.4", " error - indexed point does not exist"},
        {"1.-1", " error - indexed point does not exist"},
        {"6.1.1", " error - surface definition number out of range"},
        {"5.1.1", " error - surface definition does not exist"},
        {"4.1.1", " error - surface definition has no stored points"},
        {"1.3.1", " error - polygon index out of range"},
        {"1.1.5", " error - polygon node number out of range"},
        {"2.4.1", " error - first index out of range for surface   2"},
        {"2.1.3", " error - second index out of range for surface   2"},
        {"3.5.1", " error - first index out of range for surface   3"},
        {"3.3.4", " error - second index out of range for surface   3"},
        {"3.1.3", " error - second index out of range for surface   3"},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.identifier);
        // Starts from values that no stored point has, so the last check shows that a refusal
        // leaves the caller's point untouched.
        point p{-1, -1, -1};
        captured_output out;
        EXPECT_FALSE(find_identified_point(ws, io, tables, c.identifier, p));
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
        EXPECT_EQ(p, (point{-1, -1, -1}));
    }
}

TEST_F(PointIdentifiers, DataOutsideTheArraysIsRefused) {
    // Identifier 1.3 is found in the first test, so only this changed word can make it fail here.
    curve_word(1, 4) = 5;  // the third point would end past slot 84
    data(0, 30) = 7;       // polygon 1, corner 4 names node 7 of 6
    // Raises the first count of surface 2 to 300, so 2.300.2 passes the index check. With the
    // first index fastest it would be point 300 + 300 = 600, which lies past the stored data, and
    // the lookup must notice that before reading.
    data(150, 1) = real_word(300.0f);
    for (const char* identifier : {"1.3", "1.1.4", "2.300.2"}) {
        SCOPED_TRACE(identifier);
        point p{};
        captured_output out;
        EXPECT_FALSE(find_identified_point(ws, io, tables, identifier, p));
        EXPECT_NE(out.text().find(" error - point identifier names no stored point"), std::string::npos);
    }
}

}  // namespace
}  // namespace hf::part
