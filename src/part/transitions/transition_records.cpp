// Transition records: packing the key, link and node records into words and
// moving them through the sequential scratch units 87, 88 and 89.
#include "part/transitions/transition_records.h"

#include <bit>
#include <cstddef>
#include <span>

#include "run/messages/file_error_reports.h"
#include "run/units/unit_files.h"

namespace hf::part {
namespace {

// The array length fixes the record length, so each record type goes out at its own constant size.
// A failure is reported here once, and the status is still returned so the caller can stop.
template <std::size_t n>
int write_words(run::command_io& io, int32_t unit, const std::array<int32_t, n>& words) {
    const int status = io.units.write_sequential_record(unit, std::as_bytes(std::span(words)));
    if (status != run::io_ok) run::report_write_error(io, unit, status, 1);
    return status;
}

// Unlike the write side, a failure here is only returned, not reported, because an end of file is
// the normal way for a reading loop to finish.
template <std::size_t n>
int read_words(run::command_io& io, int32_t unit, std::array<int32_t, n>& words) {
    int64_t length = 0;
    const int status = io.units.read_sequential_record(unit, std::as_writable_bytes(std::span(words)), length);
    // A read can succeed and still deliver too few bytes. A link record needs 24 x 4 = 96 bytes;
    // with fewer, the tail of the array would hold no record data, so the read counts as failed.
    if (status == run::io_ok && length < static_cast<int64_t>(n * sizeof(int32_t))) return run::io_short_record;
    return status;
}

// The bits are kept, not the value converted: 1.0f travels as 0x3f800000 and comes back exactly,
// where a cast to int32_t would drop fractions.
int32_t word_of(float v) { return std::bit_cast<int32_t>(v); }
float real_of(int32_t w) { return std::bit_cast<float>(w); }

}  // namespace

transition_key collapsed_key(const transition_key& key, int32_t face_code) {
    transition_key c = key;
    // Other codes return the key unchanged, which also keeps both indices below within the six
    // words.
    if (face_code < 1 || face_code > 6) return c;
    // Code 5 copies key[4] to c[(5 + 2) % 6] = c[1], so the box 1 1 1 5 7 9 becomes 1 7 1 5 7 9,
    // flat at j = 7.
    c[static_cast<std::size_t>((face_code + 2) % 6)] = key[static_cast<std::size_t>(face_code - 1)];
    return c;
}

int write_transition_record(run::command_io& io, const transition_key_record& r) {
    std::array<int32_t, transition_key_record_words> w{};
    for (std::size_t n = 0; n < 6; ++n) w[n] = r.key[n];
    w[6] = r.entity;
    w[7] = r.material;
    return write_words(io, transition_key_unit, w);
}

int write_transition_record(run::command_io& io, const transition_link_record& r) {
    std::array<int32_t, transition_link_record_words> w{};
    for (std::size_t n = 0; n < 6; ++n) w[n] = r.key[n];
    for (std::size_t n = 0; n < 4; ++n) w[6 + n] = r.nodes[n];
    // The offsets here must match the reader of the same record: the coordinates fill w[10] to
    // w[21], directly before the element number in w[22].
    for (std::size_t n = 0; n < 12; ++n) w[10 + n] = word_of(r.xyz[n]);
    w[22] = r.element;
    w[23] = r.hex_face;
    return write_words(io, transition_link_unit, w);
}

int write_transition_record(run::command_io& io, const transition_node_record& r) {
    std::array<int32_t, transition_node_record_words> w{};
    for (std::size_t n = 0; n < 6; ++n) w[n] = r.key[n];
    w[6] = r.node;
    for (std::size_t n = 0; n < 3; ++n) w[7 + n] = word_of(r.xyz[n]);
    for (std::size_t n = 0; n < 3; ++n) w[10 + n] = word_of(r.index[n]);
    return write_words(io, transition_node_unit, w);
}

int read_transition_record(run::command_io& io, transition_key_record& r) {
    std::array<int32_t, transition_key_record_words> w{};
    const int status = read_words(io, transition_key_unit, w);
    // The record is filled only after a complete read, so at the end of the file r keeps its
    // previous contents.
    if (status != run::io_ok) return status;
    for (std::size_t n = 0; n < 6; ++n) r.key[n] = w[n];
    r.entity = w[6];
    r.material = w[7];
    return status;
}

int read_transition_record(run::command_io& io, transition_link_record& r) {
    std::array<int32_t, transition_link_record_words> w{};
    const int status = read_words(io, transition_link_unit, w);
    if (status != run::io_ok) return status;
    for (std::size_t n = 0; n < 6; ++n) r.key[n] = w[n];
    for (std::size_t n = 0; n < 4; ++n) r.nodes[n] = w[6 + n];
    for (std::size_t n = 0; n < 12; ++n) r.xyz[n] = real_of(w[10 + n]);
    r.element = w[22];
    r.hex_face = w[23];
    return status;
}

int read_transition_record(run::command_io& io, transition_node_record& r) {
    std::array<int32_t, transition_node_record_words> w{};
    const int status = read_words(io, transition_node_unit, w);
    if (status != run::io_ok) return status;
    for (std::size_t n = 0; n < 6; ++n) r.key[n] = w[n];
    r.node = w[6];
    for (std::size_t n = 0; n < 3; ++n) r.xyz[n] = real_of(w[7 + n]);
    for (std::size_t n = 0; n < 3; ++n) r.index[n] = real_of(w[10 + n]);
    return status;
}

// The units are sequential, so they must be rewound between writing the records and reading them
// from the first one. The statuses are dropped.
void rewind_transition_units(run::command_io& io) {
    for (const int32_t unit : {transition_key_unit, transition_link_unit, transition_node_unit}) (void)io.units.rewind(unit);
}

}  // namespace hf::part
