// Part history table: the records of ws_slot::part_history, the restore of an index
// progression from them, and the history listing with the description of
// each region list's records.
#include "part/index_space/part_history.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::part {
namespace {

// Positions in the table count from 1. One word comes first and the records follow back to back,
// each opening with its own length, sequence and kind, so the first record starts at position 2.
constexpr int history_header_words = 1;
// Three leading words plus the six region bounds.
constexpr int region_record_words = 9;
// Also the smallest length a record of any kind may have; the walk refuses anything shorter.
constexpr int no_domain_record_words = 3;
// Length, sequence, kind and the three list counts; the entries of the i, j and k lists follow
// from word 7 on.
constexpr int progression_header_words = 6;
// The listing starts at sequence 2, so a command numbered 1 is not shown.
constexpr int first_listed_sequence = 2;
constexpr char escape_code = '\x1b';

// One record of the table read in place; words from 1 as drawn in the header.
struct history_record_view {
    // Refers to the table's own storage, not to a copy, so it must not be kept across a resize of
    // the slot.
    std::span<const int32_t> words;
    int32_t length() const { return words[0]; }
    int32_t sequence() const { return words[1]; }
    int32_t kind() const { return words[2]; }
    // Counts from 1, so word(4) is words[3]. There is no bounds check: the record has to have
    // passed history_walk::current first.
    int32_t word(int n) const { return words[static_cast<std::size_t>(n - 1)]; }
};

// Walks the table record by record, refusing a record whose length leaves it.
class history_walk {
public:
    // The span is taken once, so a walk does not see records appended after it was built.
    explicit history_walk(const run::work_space& ws) : slot_(ws.array(run::ws_slot::part_history)) {}

    // The record at the walk's position; false at the end or at a broken record.
    bool current(history_record_view& record) const {
        const int64_t size = static_cast<int64_t>(slot_.size());
        // Also ends the walk at once for an empty slot or one that holds only the header word,
        // since the position starts at 2.
        if (position_ > size) return false;
        const int32_t length = slot_[static_cast<std::size_t>(position_ - 1)];
        // The lower bound makes sequence and kind readable and keeps a zero length from holding
        // the walk in place for ever. With 10 words and position 8, length 3 ends exactly at 10
        // and is accepted, length 4 is refused.
        if (length < no_domain_record_words || position_ + length - 1 > size) return false;
        record.words = slot_.subspan(static_cast<std::size_t>(position_ - 1), static_cast<std::size_t>(length));
        // The listing reads words 4 to 9 of a region record without further tests, so its length
        // must match exactly.
        if (record.kind() == static_cast<int32_t>(history_kind::region) && length != region_record_words) return false;
        if (record.kind() == static_cast<int32_t>(history_kind::progression)) {
            if (length < progression_header_words) return false;
            int64_t entries = 0;
            for (int d = 4; d <= 6; ++d) {
                // Each count is tested before it is summed: a negative one would turn into a huge
                // size when the lists are cut out of the record.
                if (record.word(d) < 0 || record.word(d) > max_progression_entries) return false;
                entries += record.word(d);
            }
            // The counts must account for the whole record: counts 2, 3 and 2 need a length of 6 +
            // 7 = 13.
            if (entries + progression_header_words != length) return false;
        }
        return true;
    }
    // Pass the record that current returned at this position; its length is what carries the walk
    // to the next one.
    void advance(const history_record_view& record) { position_ += record.length(); }
    // Moves to the first record numbered at least s; false when there is none.
    bool seek(int32_t s, history_record_view& record) {
        // The walk stays on the record it finds, so seeking the same or a higher number continues
        // from there and never goes back. This relies on sequences rising through the table, as
        // record_history_entry writes them. A broken record ends the search just as the end of the
        // table does.
        while (current(record)) {
            if (record.sequence() >= s) return true;
            advance(record);
        }
        return false;
    }

private:
    std::span<const int32_t> slot_;
    int64_t position_ = history_header_words + 1;
};

// A listing line is a console line, shown alike with and without windows.
void write_listing_line(run::command_io& io, std::string_view line) { run::write_console_line(io, line); }

// " " and the digits of each index.
void add_indices(std::string& text, std::span<const int32_t> values) {
    for (const int32_t v : values) text.append(" ").append(run::integer_to_text(v));
}

// The sign marks a deactivated record and the threshold overrides it: with threshold 5, both 4 and
// -4 are inactive, 7 is active and -7 deactivated. The three words are padded to 11 characters so
// that the columns after them line up.
std::string_view status_word(int32_t sequence, int32_t threshold) {
    const int32_t magnitude = sequence < 0 ? -sequence : sequence;
    if (magnitude <= threshold) return "inactive   ";
    if (sequence > 0) return "active     ";
    return "deactivated";
}

struct coded_text {
    int32_t code;
    std::string_view text;
};

// Returns the first row with the code, or an empty view when there is none; callers test for empty
// rather than for an error. The codes need not be sorted or contiguous.
std::string_view lookup(std::span<const coded_text> table, int32_t code) {
    for (const auto& row : table) {
        if (row.code == code) return row.text;
    }
    return {};
}

constexpr coded_text move_descriptions[] = {
    {0, " place region "}, {1, " move region "}, {2, " equate "}, {3, " transform "}, {4, " move regions "},
    {5, " transform "},
};
// The codes have gaps, 9 to 14 for example; a code in a gap gives an empty description.
constexpr coded_text nodal_descriptions[] = {
    {0, " force "}, {1, " fixed displacement "}, {2, " velocity "}, {3, " temperature "}, {4, " temperature "},
    {5, " stone wall "}, {6, " specified current "}, {7, " specified field "}, {8, " velocity "},
    {15, " failure nodes "}, {17, " master springs "}, {18, " slave springs "}, {19, " periodic boundary "},
    {20, " cylindrical acceleration "}, {30, " temperature "}, {100, " cylindrical force "},
    {101, " cylindrical displacement "}, {102, " cylindrical velocity "}, {120, " cylindrical acceleration "},
    {200, " spherical force "}, {201, " spherical displacement "}, {202, " sperical velocity "},
    {220, " spherical acceleration "},
};
constexpr coded_text relaxation_descriptions[] = {
    {1, " equipotentail relaxation "}, {2, " transfinite interpolation "}, {3, " transfinite interpolation "},
    {4, " Thomas-Middlecoff relaxation "},
};
constexpr coded_text face_descriptions[] = {
    {-1, " pressure "}, {-2, " sliding interface "}, {-3, " flux "}, {-4, " convection "}, {-5, " radiation "},
    {-6, " radiation enclosure "}, {-7, " electric flux "}, {-8, " field "}, {-10, " radiation "},
    {-12, " non-reflecting "}, {-14, " electromagnetic "}, {-15, " symmetry plane with failure "},
    {-16, " interface save segments "},
};
constexpr coded_text expression_descriptions[] = {
    {1, " expression for the x-coordinate "}, {2, " expression for the y-coordinate "},
    {3, " expression for the z-coordinate "}, {4, " expression for the t1 temporary variable "},
    {5, " expression for the t2 temporary variable "}, {6, " expression for the t3 temporary variable "},
};
// Keyed by the character that follows the escape code in a packed name.
constexpr coded_text flow_interface_descriptions[] = {
    {'I', " INLET named"}, {'O', " OUTLET named"}, {'P', " PRESSURE FACE named"}, {'S', " SYMMETRY FACE named"},
    {'W', " WALL named"}, {'C', " CONDUCTING BOUNDARY named"}, {'2', " USER-DEFINED 2D region named"},
    {'L', " NON-CONDUCTING SOLID named"}, {'N', " CONDUCTING SOLID named"}, {'R', " POROUS REGION named"},
    {'3', " USER-DEFINED 3D region named"},
};
// Keyed by the raw character values 1 to 3, not by the digits '1' to '3', so an ordinary name is
// not mistaken for a side code.
constexpr coded_text flow_side_descriptions[] = {{1, " (left)"}, {2, " (right)"}, {3, " (double)"}};
// Keyed by list number, unlike the other tables; used for the lists that have no case of their own
// in history_description.
constexpr coded_text fixed_descriptions[] = {
    {4, " delete "}, {6, " load "}, {8, " surface projection "}, {11, " linear interpolation "},
    {12, " relative space of nodes "}, {20, " joints "}, {21, " brick orientation "},
    {22, " double relative spacing "}, {23, " material volume "}, {24, " block boundary interface "},
    {26, " transition block boundary interface "}, {27, " supblk - grid decomposition "},
    {28, " nodal print block "}, {29, " element print block "}, {30, " ALE smoothing constraints "},
    {31, " nodal distributed loads "},
};

// Name words of a list-38 record (fields 7 to 14).
constexpr int name_first_field = 7;
constexpr int name_words = 8;

// A packed name is either plain text or an escape code, a type character, an optional side code
// and the name. Escape, 'W', the value 2 and "duct" give: WALL named "duct" (right).
std::string named_region_description(std::span<const int32_t> fields) {
    // Reading fields 7 to 14 needs at least 6 + 8 = 14 fields.
    if (static_cast<int>(fields.size()) < name_first_field - 1 + name_words) return {};
    const std::string text = run::unpack_words(fields.subspan(name_first_field - 1, name_words));
    auto quoted = [](std::string_view name) {
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        std::string text = "\"";
        text.append(name).append("\"");
        return text;
    };
    if (text.empty() || text[0] != escape_code) return " region named " + quoted(text);
    // An escape code on its own has no type character to read.
    if (text.size() < 2) return {};
    // The cast keeps characters above 127 from becoming negative codes.
    const std::string_view type = lookup(flow_interface_descriptions, static_cast<unsigned char>(text[1]));
    if (type.empty()) return {};
    std::string_view name = std::string_view(text).substr(2);
    std::string_view side;
    if (!name.empty()) side = lookup(flow_side_descriptions, static_cast<unsigned char>(name[0]));
    // Only a recognised side code is dropped; any other first character belongs to the name.
    if (!side.empty()) name.remove_prefix(1);
    return std::string(type) + " " + quoted(name) + std::string(side);
}

}  // namespace

// Fields are numbered from 1, and each case checks that the fields it reads exist before touching
// them. A record too short for its case gives an empty text, except in list 3, which stops at the
// last field present.
std::string history_description(int n, std::span<const int32_t> fields) {
    const auto has = [&](int f) { return f >= 1 && f <= static_cast<int>(fields.size()); };
    const auto field = [&](int f) { return fields[static_cast<std::size_t>(f - 1)]; };
    // Real values are kept as their bit pattern in integer words, so they are reinterpreted, not
    // converted.
    const auto real_field = [&](int f) { return std::bit_cast<float>(field(f)); };
    const auto coded = [&](std::span<const coded_text> table, int f) {
        return has(f) ? std::string(lookup(table, field(f))) : std::string();
    };
    switch (n) {
    case 3: {
        constexpr std::string_view names[] = {" dx", " dy", " dz", " rx", " ry", " rz"};
        std::string text = " boundary";
        for (int f = 7; f <= 12 && has(f); ++f) {
            // Values other than 0 and 1 leave the component out: fields 7 to 10 of 1, 1, 0, 2 with
            // none after them give "boundary dx 1 dy 1 dz 0".
            if (field(f) == 1 || field(f) == 0) {
                text.append(names[f - 7]).append(field(f) == 1 ? " 1" : " 0");
            }
        }
        return text;
    }
    case 5: return coded(move_descriptions, 7);
    case 7:
        if (!has(7)) return {};
        return field(7) == 1 ? " material " : field(7) == 2 ? " thickness " : " volumetric heat ";
    case 9: return coded(nodal_descriptions, 12);
    case 10: return coded(relaxation_descriptions, 7);
    case 15: {
        // Testing the highest field covers the lower ones, 7 to 9, as well.
        if (!has(10)) return {};
        const float side = real_field(7);
        std::string text;
        if (side == -1.0f) {
            text = " orient shell face away from ";
        } else if (side == 1.0f) {
            text = " orient shell face toward ";
        } else {
            // Returns at once, so no coordinates follow this text.
            return " shell face orientation not set ";
        }
        for (int f = 8; f <= 10; ++f) text.append(run::format_real_field_b(real_field(f))).append(" ");
        return text;
    }
    case 16: return coded(face_descriptions, 13);
    case 17:
        if (!has(7)) return {};
        return field(7) == 1 ? " beams in i-direction " : field(7) == 2 ? " beams in j-direction " : " beams in k-direction ";
    case 18: return coded(expression_descriptions, 7);
    case 32: {
        if (!has(10)) return {};
        const auto number = [&](int f) { return run::format_integer(field(f), 6); };
        // Field 8 selects the wording; the number shown comes from field 7 for curves and from
        // fields 9 and 10 for surfaces.
        switch (field(8)) {
        case 1: return " distribute edges along curve" + number(7);
        case 2: return " distribute & freeze edge along curve" + number(7);
        case 3: return " distribute edge along entire curve" + number(7);
        case 4: return " distribute edge along surface " + number(9) + ", edge " + number(10);
        case 5: return " attach face to surface " + number(9);
        default: return {};
        }
    }
    case 38: return named_region_description(fields);
    default: break;
    }
    const std::string_view fixed = lookup(fixed_descriptions, n);
    // "unknown" appears only for a list with neither a case above nor a table row; an unrecognised
    // code within a known list gives an empty text instead.
    return fixed.empty() ? std::string(" unknown ") : std::string(fixed);
}

// Every refusal comes before the sequence counter is advanced, so a refused entry uses up no
// number.
history_status record_history_entry(region_list_context ctx, int32_t kind, const progression_lists& progression) {
    int64_t length = 0;
    switch (kind) {
    case static_cast<int32_t>(history_kind::no_domain): length = no_domain_record_words; break;
    case static_cast<int32_t>(history_kind::region): length = region_record_words; break;
    case static_cast<int32_t>(history_kind::progression):
        length = progression_header_words;
        for (const auto& list : progression.lists) {
            // The same limit that history_walk enforces, so a record written here can be read
            // back.
            if (list.size() > static_cast<std::size_t>(max_progression_entries)) return history_status::bad_progression;
            length += static_cast<int64_t>(list.size());
        }
        break;
    // Other kinds use up a sequence number without leaving a record, which makes a gap in the
    // table's numbering.
    default: ++ctx.lists.command_sequence_counter; return history_status::ok;
    }
    // An empty slot counts as holding the header word, so the first record starts at 2; after one
    // region record the length is 10 and the next starts at 11.
    const int64_t start = std::max<int64_t>(ctx.ws.get_ws_array_length(run::ws_slot::part_history), history_header_words) + 1;
    if (!ctx.ws.resize_ws_array(run::ws_slot::part_history, start + length - 1)) return history_status::store_exhausted;
    // Fetched after the resize, so that the span covers the new record.
    std::span<int32_t> slot = ctx.ws.array(run::ws_slot::part_history);
    if (static_cast<int64_t>(slot.size()) < start + length - 1) return history_status::store_exhausted;
    std::span<int32_t> record = slot.subspan(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
    const int32_t sequence = ++ctx.lists.command_sequence_counter;
    record[0] = static_cast<int32_t>(length);
    record[1] = sequence;
    record[2] = kind;
    if (kind == static_cast<int32_t>(history_kind::region)) {
        // The bounds come from the current region, not from the progression argument, so the
        // region must be set before the call.
        for (std::size_t w = 0; w < region_bound_count; ++w) record[3 + w] = ctx.space.current_region[w];
    } else if (kind == static_cast<int32_t>(history_kind::progression)) {
        std::size_t w = progression_header_words;
        for (std::size_t d = 0; d < 3; ++d) {
            record[3 + d] = static_cast<int32_t>(progression.lists[d].size());
            for (const int32_t v : progression.lists[d]) record[w++] = v;
        }
    }
    return history_status::ok;
}

// Seeks the first record numbered at least sequence, so a number that left no record leads to the
// next higher one, whatever its kind.
history_status restore_index_progression(const run::work_space& ws, int32_t sequence,
                                         std::array<std::span<int32_t>, 3> lists, std::array<int32_t, 3>& counts) {
    history_walk walk(ws);
    history_record_view record;
    if (!walk.seek(sequence, record)) return history_status::not_found;
    if (record.kind() != static_cast<int32_t>(history_kind::progression)) return history_status::not_progression;
    // All three lists are measured before anything is copied, so no_room leaves lists and counts
    // untouched.
    for (std::size_t d = 0; d < 3; ++d) {
        if (lists[d].size() < static_cast<std::size_t>(record.word(4 + static_cast<int>(d)))) return history_status::no_room;
    }
    // Runs on through the three lists: with counts 2, 3 and 2, i takes words 7 and 8, j 9 to 11
    // and k 12 and 13.
    int w = progression_header_words + 1;
    for (std::size_t d = 0; d < 3; ++d) {
        counts[d] = record.word(4 + static_cast<int>(d));
        for (int32_t e = 0; e < counts[d]; ++e) lists[d][static_cast<std::size_t>(e)] = record.word(w++);
    }
    return history_status::ok;
}

// The result is a view into the table, empty when false is returned. As in the restore, it may be
// a record with a higher number than the one asked for.
bool find_history_record(const run::work_space& ws, int32_t sequence, std::span<const int32_t>& record) {
    record = {};
    history_walk walk(ws);
    history_record_view found;
    if (!walk.seek(sequence, found)) return false;
    record = found.words;
    return true;
}

// Merges the history table with the region lists by sequence number: for each s, the walk and each
// list's cursor move forward together, so each is passed through once. The shared list cursors are
// rewound here and do not return to where the caller had them.
void list_part_history(region_list_context ctx, run::command_io& io, const history_listing_hooks& hooks) {
    region_list_store& lists = ctx.lists;
    if (hooks.save_restore_display_block) hooks.save_restore_display_block(1);
    write_listing_line(io, " H I S T O R Y   T A B L E");
    write_listing_line(io, " (for HIGHLIGHTED REGION)");
    write_listing_line(io, " ");
    for (int n = 1; n <= region_list_count; ++n) rewind_region_list(lists, n);

    history_walk walk(ctx.ws);
    for (int32_t s = first_listed_sequence; s <= lists.command_sequence_counter; ++s) {
        history_record_view entry;
        if (!walk.seek(s, entry)) break;  // no record numbered s or above: nothing more is listed
        // False when s left no record of its own and the walk rests on a later one. Regions of s
        // are then listed without the highlight test and with an empty domain line.
        const bool entry_is_s = entry.sequence() == s;
        bool shown = false;
        // The lists of the user's region commands: from boundary_conditions on.
        for (int n = list_number(region_list::boundary_conditions); n <= region_list_count; ++n) {
            // The cursor of this list stays where the rewind put it.
            if (n == list_number(region_list::measured_regions)) continue;
            region_record_view record;
            // Past the records of earlier commands; a broken record ends the list's walk.
            while (lists.cursor(n) != 0) {
                if (!read_region_record(ctx.ws, lists, n, lists.cursor(n), record)) {
                    lists.cursor(n) = 0;
                    break;
                }
                // A deactivated record carries its sequence negated, so the magnitude is what
                // orders the list.
                const int32_t magnitude = record.sequence < 0 ? -record.sequence : record.sequence;
                if (magnitude >= s) break;
                lists.cursor(n) = record.link;
            }
            // The cursor is tested first because record is only filled while it is non-zero.
            if (lists.cursor(n) == 0 || (record.sequence != s && record.sequence != -s)) continue;

            if (entry_is_s && hooks.mark_progression_indices) {
                // Stays 1 when the entry has no domain, so such commands are listed whatever
                // region is highlighted.
                int32_t touches = 1;
                if (entry.kind() == static_cast<int32_t>(history_kind::region)) {
                    // The bounds are stored as the three lower then the three upper indices, and
                    // are paired here by direction: bounds 1 2 3 4 5 6 give i 1,4, j 2,5 and k
                    // 3,6.
                    const std::array<int32_t, 2> i{entry.word(4), entry.word(7)};
                    const std::array<int32_t, 2> j{entry.word(5), entry.word(8)};
                    const std::array<int32_t, 2> k{entry.word(6), entry.word(9)};
                    touches = hooks.mark_progression_indices(i, j, k);
                } else if (entry.kind() == static_cast<int32_t>(history_kind::progression)) {
                    const auto ni = static_cast<std::size_t>(entry.word(4));
                    const auto nj = static_cast<std::size_t>(entry.word(5));
                    const auto nk = static_cast<std::size_t>(entry.word(6));
                    const auto entries = entry.words.subspan(progression_header_words);
                    touches = hooks.mark_progression_indices(entries.subspan(0, ni), entries.subspan(ni, nj),
                                                             entries.subspan(ni + nj, nk));
                }
                // The cursor is left on this record; the catch-up loop passes it at the next s.
                if (touches == 0) continue;
            }

            // Holds across the lists, so a command with records in several lists is printed once,
            // described by the first of them.
            if (!shown) {
                shown = true;
                std::string line(status_word(record.sequence, lists.region_skip_threshold));
                line.append(run::format_integer(s, 4)).append(history_description(n, record.fields));
                write_listing_line(io, line);
                std::string domain;
                if (entry_is_s) {
                    if (entry.kind() == static_cast<int32_t>(history_kind::no_domain)) {
                        domain = "no domain";
                    } else if (entry.kind() == static_cast<int32_t>(history_kind::region)) {
                        domain = "region";
                        add_indices(domain, entry.words.subspan(3, region_bound_count));
                    } else if (entry.kind() == static_cast<int32_t>(history_kind::progression)) {
                        domain = "progression";
                        auto entries = entry.words.subspan(progression_header_words);
                        // Takes the lists off the front one by one; an empty list still gets its
                        // semicolon. Lists 1 3, then 2, then none print as "progression 1 3; 2;;".
                        for (int d = 4; d <= 6; ++d) {
                            const auto count = static_cast<std::size_t>(entry.word(d));
                            add_indices(domain, entries.subspan(0, count));
                            domain.append(";");
                            entries = entries.subspan(count);
                        }
                    }
                }
                write_listing_line(io, domain);
            }
            // Past this record and any further records of the same command.
            lists.cursor(n) = record.link;
            // A progression command appends one record per region, all with the same sequence;
            // they are passed over without further lines.
            while (lists.cursor(n) != 0) {
                if (!read_region_record(ctx.ws, lists, n, lists.cursor(n), record)) {
                    lists.cursor(n) = 0;
                    break;
                }
                if (record.sequence != s && record.sequence != -s) break;
                lists.cursor(n) = record.link;
            }
        }
    }
    // The listing is closed before the display block is restored, and the restore balances the
    // call with 1 at the start; a return added in between would leave the two unpaired.
    if (hooks.end_console_listing) hooks.end_console_listing();
    if (hooks.save_restore_display_block) hooks.save_restore_display_block(-1);
}

}  // namespace hf::part
