// Surface projection commands: the records of sf, sfi, ssf and ms in lists
// 8 and 19, their history entries, the layers of ms and its modifiers, and
// the refusals. The surface readers are stand-ins that take the numbers
// from the input as the real readers would.
#include "part/region_commands/surface_projection_commands.h"

#include <gtest/gtest.h>

#include <bit>

#include "../../run/input/command_text_fixture.h"
#include "region_command_fixture.h"
#include "run/input/prompted_readers.h"

namespace hf::part {
namespace {

using geometry::reader_status;
using run::testing_support::captured_output;
using SurfaceProjection = testing_support::region_command_test;

// Field f is counted from 1 here, whereas direct indexing of fields in these tests counts from 0:
// field 7 is fields[6].
float real_bits(const testing_support::stored_record& r, int f) {
    return std::bit_cast<float>(r.fields[static_cast<std::size_t>(f - 1)]);
}

// Readers that take as many numbers as the type has: a sphere 4, a plane
// or a cylinder 6 (or 7), and a stored surface of type 21 or 9 by number.
surface_command_services stand_in_services(run::command_io& io) {
    // Both readers keep a reference to io, so the services must not outlive it.
    surface_command_services s;
    s.read_inline_surface = [&io](geometry::surface_reader reader, int32_t, const std::string&,
                                  geometry::current_surface_record& c) {
        // The command passes the reader for the surface word it found, and comparing that function
        // tells how many numbers to take. Any reader other than the sphere or the cylinder counts
        // as a plane.
        const bool sphere = reader == geometry::define_sphere_surface;
        const bool cylinder = reader == geometry::define_cylinder_surface;
        const int words = sphere ? 4 : cylinder ? 7 : 6;
        // Word w of the surface ends up in field 7 + w of the record, after the six bounds and the
        // type. The radius of a sphere, word 4, is therefore field 11.
        for (int w = 1; w <= words; ++w) {
            if (!run::read_real_value(io, " value:", c.word(w))) return reader_status::input_ended;
        }
        c.type = sphere ? 5 : cylinder ? 11 : 9;
        return reader_status::complete;
    };
    s.select_surface = [&io](int32_t& n, geometry::current_surface_record& c) {
        if (!run::read_integer_value(io, " surface definition number:", n)) return reader_status::input_ended;
        // Number 7 gives the type that ssf accepts, any other number the type it refuses.
        c.type = n == 7 ? 21 : 9;
        c.word(1) = static_cast<float>(n);
        return reader_status::complete;
    };
    return s;
}

TEST_F(SurfaceProjection, SfStoresTheSurfaceAndRefusesABlock) {
    const surface_command_services services = stand_in_services(io);
    type({"1 1 2 2 2 2 sp 0 0 0 2"});
    EXPECT_EQ(parse_sf_command(ctx(), io, services, 0), 0);
    type({"1 1 2 2 2 2 sd 3"});
    EXPECT_EQ(parse_sf_command(ctx(), io, services, 0), 0);
    const auto stored = records(region_list::surface_projections, surface_command_record_fields);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(testing_support::bounds(stored[0]), (std::vector<int32_t>{1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(stored[0].fields[6], 5);
    EXPECT_FLOAT_EQ(real_bits(stored[0], 11), 2.0f);
    // Field 28 is the number of a stored surface. It stays 0 when the surface was typed in place.
    EXPECT_EQ(stored[0].fields[27], 0);
    EXPECT_EQ(stored[1].fields[27], 3);  // the surface number of "sd"
    EXPECT_EQ(history_count(), 2);

    // This region has extent in all three directions. A block is refused with status 1, while the
    // unknown surface word below gives status 3.
    type({"1 1 1 2 2 2 sp 0 0 0 2"});
    captured_output out;
    EXPECT_EQ(parse_sf_command(ctx(), io, services, 0), 1);
    type({"1 1 2 2 2 2 foo"});
    EXPECT_EQ(parse_sf_command(ctx(), io, services, 0), 3);
    const std::string text = out.text();
    EXPECT_NE(text.find(" error - selection cannot be projected to a surface"), std::string::npos);
    EXPECT_NE(text.find(" error - unknown surface type: foo"), std::string::npos);
    EXPECT_EQ(records(region_list::surface_projections, surface_command_record_fields).size(), 2u);
}

TEST_F(SurfaceProjection, SfiStoresEveryRegionUnderOneHistoryEntry) {
    const surface_command_services services = stand_in_services(io);
    // The 0 splits the i list into the spans 1 to 2 and 3 to 4, so the progression has two faces
    // at k = 2. The plane is read once for both.
    type({"1 2 0 3 4;", "1 2;", "-2;", "plane 0 0 1 0 0 1"});
    EXPECT_EQ(parse_sf_command(ctx(), io, services, 1), 0);
    EXPECT_EQ(records(region_list::surface_projections, surface_command_record_fields).size(), 2u);
    EXPECT_EQ(history_count(), 1);
}

TEST_F(SurfaceProjection, SsfTagsTheFacesUnderTheSameHistoryEntry) {
    const surface_command_services services = stand_in_services(io);
    type({"1 1 2 2 2 2 7"});
    EXPECT_EQ(parse_ssf_command(ctx(), io, services, 0), 0);
    const auto projections = records(region_list::surface_projections, surface_command_record_fields);
    const auto tags = records(region_list::surface_face_tags, surface_command_record_fields);
    ASSERT_EQ(projections.size(), 1u);
    ASSERT_EQ(tags.size(), 1u);
    // The tag is a full copy of the projection record, with the same sequence number, so both
    // lists go back to one history entry.
    EXPECT_EQ(projections[0].fields, tags[0].fields);
    EXPECT_EQ(projections[0].sequence, tags[0].sequence);
    EXPECT_EQ(projections[0].fields[27], 7);
    EXPECT_EQ(history_count(), 1);

    // Surface 2 is of type 9, which ssf does not take, and the tag list must keep its single
    // record.
    type({"1 1 2 2 2 2 2"});
    captured_output out;
    EXPECT_EQ(parse_ssf_command(ctx(), io, services, 0), 1);
    EXPECT_NE(out.text().find(" error - illegal surface type for SSF or SSFI command"), std::string::npos);
    EXPECT_EQ(records(region_list::surface_face_tags, surface_command_record_fields).size(), 1u);
}

TEST_F(SurfaceProjection, MsStacksOneSurfaceALayer) {
    const surface_command_services services = stand_in_services(io);
    // Four layers in i: a plane, then ppx with three values and no keyword.
    type({"2 1 1 5 2 2 i plane 0 0 0 1 0 0 ppx 1 2 3"});
    // ms returns 3 here after storing every layer, and also in MsRefusals after an unknown surface
    // word. The records, not the status, show what was done.
    EXPECT_EQ(parse_ms_command(ctx(), io, services), 3);
    auto stored = records(region_list::surface_projections, surface_command_record_fields);
    ASSERT_EQ(stored.size(), 4u);
    for (std::size_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        // Each layer is the region cut down to one i, so the lower and upper bounds agree: 2, 3, 4
        // and 5.
        EXPECT_EQ(stored[n].fields[0], static_cast<int32_t>(2 + n));
        EXPECT_EQ(stored[n].fields[3], static_cast<int32_t>(2 + n));
        EXPECT_EQ(stored[n].fields[6], 9);
        // ppx replaces only the x of the plane's point: 0 from the plane itself, then 1, 2 and 3.
        // The normal in fields 11 to 13 carries over from layer to layer.
        EXPECT_FLOAT_EQ(real_bits(stored[n], 8), static_cast<float>(n));
        EXPECT_FLOAT_EQ(real_bits(stored[n], 11), 1.0f);
    }
    // Each layer makes its own history entry, whereas sfi puts all its regions under one.
    EXPECT_EQ(history_count(), 4);

    // pon: the plane, then the factors 0, 0.5 and 1 along its normal.
    type({"1 1 1 1 2 3 k pon 0 0 1 0 0 2 0 0.5 1"});
    EXPECT_EQ(parse_ms_command(ctx(), io, services), 3);
    stored = records(region_list::surface_projections, surface_command_record_fields);
    ASSERT_EQ(stored.size(), 7u);
    // The point is moved by factor times the normal as typed, without scaling it to unit length: z
    // = 1 + 0 * 2 = 1, then 1 + 0.5 * 2 = 2, then 1 + 1 * 2 = 3.
    EXPECT_FLOAT_EQ(real_bits(stored[4], 10), 1.0f);
    EXPECT_FLOAT_EQ(real_bits(stored[5], 10), 2.0f);
    EXPECT_FLOAT_EQ(real_bits(stored[6], 10), 3.0f);

    // cnsp reads a whole sphere first, then only radii.
    type({"1 1 1 1 1 2 3 cnsp 0 0 0 1 2"});
    EXPECT_EQ(parse_ms_command(ctx(), io, services), 3);
    stored = records(region_list::surface_projections, surface_command_record_fields);
    ASSERT_EQ(stored.size(), 9u);
    EXPECT_FLOAT_EQ(real_bits(stored[7], 11), 1.0f);
    EXPECT_FLOAT_EQ(real_bits(stored[8], 11), 2.0f);
    EXPECT_EQ(stored[8].fields[6], 5);
}

TEST_F(SurfaceProjection, MsRefusals) {
    const surface_command_services services = stand_in_services(io);
    captured_output out;
    // A single node has no layers to stack and is refused with status 2. The next two lines have a
    // valid region and fail at the direction and at the surface word.
    type({"1 1 1 1 1 1"});
    EXPECT_EQ(parse_ms_command(ctx(), io, services), 2);
    type({"1 1 1 2 2 1 4"});
    EXPECT_EQ(parse_ms_command(ctx(), io, services), 1);
    type({"1 1 1 2 1 1 i bar"});
    EXPECT_EQ(parse_ms_command(ctx(), io, services), 3);
    const std::string text = out.text();
    EXPECT_NE(text.find(" error - selection cannot be projected to a surface"), std::string::npos);
    EXPECT_NE(text.find(" error - illegal direction"), std::string::npos);
    EXPECT_NE(text.find(" error - unknown surface type: bar"), std::string::npos);
    EXPECT_TRUE(records(region_list::surface_projections, surface_command_record_fields).empty());
}

}  // namespace
}  // namespace hf::part
