// Replication level definitions: the lev command and its definition loop,
// the product of level records, and the activation commands pslv and pplv.
#include "part/replication/replication_levels.h"

#include <algorithm>
#include <bit>
#include <span>
#include <string>
#include <vector>

#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::part {
namespace {

// Words are numbered from 1 as in the record layout, so an array index is the word number minus 1:
// the type sits at index 0, the matrix at 1 to 9 and the translation at 10 to 12. The definition
// loop appends such records to one array shared by all levels, and a level remembers just its
// first record and its count. Activation later notes the level's number and count, not its
// records.
constexpr int type_word = 1;
constexpr int first_matrix_word = 2;
constexpr int first_translation_word = 11;

// R(i, j) of a record, i and j from 1.
float& matrix_entry(level_record& r, int i, int j) {
    // The row index i runs fastest: R(2,1) lies at 1 + 3*0 + 1 = 2 and R(1,2) at 1 + 3*1 + 0 = 4.
    // The product below and the point transformation in replication_stack.cpp both rely on this
    // order; swapping i and j would transpose the rotations.
    return r[static_cast<std::size_t>(first_matrix_word - 1 + 3 * (j - 1) + (i - 1))];
}
float matrix_entry(const level_record& r, int i, int j) {
    return r[static_cast<std::size_t>(first_matrix_word - 1 + 3 * (j - 1) + (i - 1))];
}
float& translation_entry(level_record& r, int j) {
    return r[static_cast<std::size_t>(first_translation_word - 1 + (j - 1))];
}
float translation_entry(const level_record& r, int j) {
    return r[static_cast<std::size_t>(first_translation_word - 1 + (j - 1))];
}

float record_type(const level_record& r) { return r[type_word - 1]; }

void set_word(run::work_space& ws, run::ws_slot slot, int32_t word, int32_t value) {
    const std::span<int32_t> a = ws.array(slot);
    // A word outside the array is dropped without a sign to the caller, so the tables must be
    // extended with size_level_tables before a level is written.
    if (word >= 1 && word <= static_cast<int32_t>(a.size())) a[static_cast<std::size_t>(word - 1)] = value;
}

int32_t get_word(const run::work_space& ws, run::ws_slot slot, int32_t word) {
    const std::span<const int32_t> a = ws.array(slot);
    // Zero doubles as "no such word" and "level without records"; the callers treat both alike, as
    // a level that has nothing to place.
    if (word < 1 || word > static_cast<int32_t>(a.size())) return 0;
    return a[static_cast<std::size_t>(word - 1)];
}

// Entry k (from 1) of a transformation table held in two slots as a type 1.0
// record; false when the entry lies outside either array.
bool table_entry_record(const run::work_space& ws, run::ws_slot matrix_slot, run::ws_slot translation_slot, int32_t k,
                        level_record& record) {
    const std::span<const int32_t> r = ws.array(matrix_slot);
    const std::span<const int32_t> t = ws.array(translation_slot);
    // The products are formed in 64 bits so that a large k typed by the user cannot overflow and
    // pass the test. On false the record is left as the caller passed it, which read_grep_records
    // relies on for its identity.
    if (k < 1 || static_cast<int64_t>(k) * matrix_words_per_transformation > static_cast<int64_t>(r.size()) ||
        static_cast<int64_t>(k) * translation_words_per_transformation > static_cast<int64_t>(t.size()))
        return false;
    record = make_level_record(level_record_type::affine);
    const auto r0 = static_cast<std::size_t>(matrix_words_per_transformation * (k - 1));
    const auto t0 = static_cast<std::size_t>(translation_words_per_transformation * (k - 1));
    // The work space stores reals as the bit patterns of 32-bit integers. A numeric conversion
    // here would turn the stored pattern of 1.0 into 1065353216.0, so the bits are reinterpreted
    // instead.
    for (std::size_t w = 0; w < 9; ++w) record[first_matrix_word - 1 + w] = std::bit_cast<float>(r[r0 + w]);
    for (std::size_t w = 0; w < 3; ++w) record[first_translation_word - 1 + w] = std::bit_cast<float>(t[t0 + w]);
    return true;
}

// The records of level k, copied out of ws_slot::level_records so that appending cannot move them.
std::vector<level_record> level_records(const run::work_space& ws, int32_t k) {
    std::vector<level_record> out;
    // A level's records are consecutive: with first record 13 and count 3 the loop reads 13, 14
    // and 15. A number that cannot be read is left out, so the result can be shorter than the
    // count.
    const int32_t first = level_first_record(ws, k);
    const int32_t n = level_record_count(ws, k);
    for (int32_t i = 0; i < n; ++i) {
        level_record r{};
        if (read_level_record(ws, first + i, r)) out.push_back(r);
    }
    return out;
}

// The result of checking a level number given to add and prod.
enum class level_check { usable, empty, undefined };

// " error - level number k not defined" or " warning - level number k is not
// defined" for a level that cannot be added.
level_check check_level_operand(run::run_context& rc, int32_t k) {
    // A number beyond the tables is an input error, while an existing word with count 0 merely
    // warns. If lev 5 is the highest level defined so far and 3 was skipped, operand 3 gives the
    // warning and operand 7 the error. Neither stops the definition loop by itself, since the
    // callers answer go_on.
    if (k < 1 || k > defined_level_count(rc.ws)) {
        run::write_message(rc.io, " error - level number " + run::format_integer(k, 8) + " not defined");
        run::report_input_error(rc.io);
        return level_check::undefined;
    }
    if (level_record_count(rc.ws, k) <= 0) {
        run::write_message(rc.io, " warning - level number " + run::format_integer(k, 2) + " is not defined");
        return level_check::empty;
    }
    return level_check::usable;
}

// The outcome of one keyword of the definition loop.
enum class step_result { go_on, abandoned };

// grep: one record per valid global transformation number.
step_result read_grep_records(run::run_context& rc, int32_t& records) {
    std::array<int32_t, max_grep_numbers> numbers{};
    int32_t count = 0;
    if (run::read_keyword_list(rc.io, "global transformation number", numbers, count) != run::list_ok)
        return step_result::abandoned;
    const int32_t defined = rc.state.get_state_word(run::state_word::global_transform_count);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t k = numbers[static_cast<std::size_t>(i)];
        level_record record = make_level_record(level_record_type::identity);
        // Number 0 is accepted and keeps the identity record made above, which gives an unmoved
        // copy. Other numbers must pass both the count in the state word and the array bounds in
        // table_entry_record. A bad number is skipped and the rest of the list still counts: with
        // 4 transformations defined, the list 0 2 9 yields two records.
        if (k < 0 || k > defined ||
            (k > 0 && !table_entry_record(rc.ws, run::ws_slot::global_matrices, run::ws_slot::global_translations, k, record))) {
            run::write_message(rc.io, " warning - global transformation " + run::format_integer(k, 6) +
                                          " not defined");
            continue;
        }
        if (!append_level_record(rc.ws, record)) return step_result::abandoned;
        ++records;
    }
    return step_result::go_on;
}

// levct: reads n transformations into the level transformation table and
// gives the level one record for each transformation completed.
step_result read_levct_records(run::run_context& rc, const transformation_services& services,
                               int32_t& records) {
    int32_t n = 0;
    float real = 0.0f;
    if (run::read_number(rc.io, " number of level transformations:", real, n) != 0) return step_result::abandoned;
    // A count below 1 is reported but does not abandon the level; the loop goes on with the next
    // keyword and the records made so far are kept.
    if (n < 1) {
        run::write_message(rc.io, " error - number of level transformations must be positive");
        run::report_input_error(rc.io);
        return step_result::go_on;
    }
    const int32_t old = rc.state.get_state_word(run::state_word::replication_level_count);
    // The complete entries are counted before the arrays grow. Measured afterwards, the added
    // words would pass for stored transformations and would not be replaced by identities.
    const int64_t old_entries =
        std::min<int64_t>(rc.ws.get_ws_array_length(run::ws_slot::level_matrices) / matrix_words_per_transformation,
                          rc.ws.get_ws_array_length(run::ws_slot::level_translations) / translation_words_per_transformation);
    if (old_entries < n) {
        if (!rc.ws.resize_ws_array(run::ws_slot::level_matrices, int64_t{n} * matrix_words_per_transformation) ||
            !rc.ws.resize_ws_array(run::ws_slot::level_translations, int64_t{n} * translation_words_per_transformation))
            return step_result::abandoned;
    }
    // Entries beyond the ones in use start as identities.
    std::vector<float> r(static_cast<std::size_t>(n * matrix_words_per_transformation));
    std::vector<float> t(static_cast<std::size_t>(n * translation_words_per_transformation));
    // The spans are taken after the resize because growing an array may move it; spans taken
    // earlier could point to the old place.
    const std::span<int32_t> rw = rc.ws.array(run::ws_slot::level_matrices);
    const std::span<int32_t> tw = rc.ws.array(run::ws_slot::level_translations);
    for (int32_t k = 0; k < n; ++k) {
        const auto r0 = static_cast<std::size_t>(matrix_words_per_transformation * k);
        const auto t0 = static_cast<std::size_t>(translation_words_per_transformation * k);
        // An entry keeps its stored values when it lies within both the count in use and the old
        // array length. With 2 entries in use and n = 3, entries 1 and 2 are handed to the reader
        // as they stand and entry 3 starts as the identity.
        const bool in_use = k < old && k < old_entries;
        for (std::size_t w = 0; w < 9; ++w)
            r[r0 + w] = in_use ? std::bit_cast<float>(rw[r0 + w]) : (w % 4 == 0 ? 1.0f : 0.0f);
        for (std::size_t w = 0; w < 3; ++w) t[t0 + w] = in_use ? std::bit_cast<float>(tw[t0 + w]) : 0.0f;
    }
    std::array<float, normal_offset_words> normal{};
    int32_t completed = n;
    // The reader works on the local copies r and t and changes completed from n to the number it
    // finished. That number decides how many records the level gets.
    const transformation_read_status status =
        read_transformation_sequence(rc.io, services, r, t, completed, normal);
    if (status == transformation_read_status::no_room) completed = 0;
    // The loop below uses completed as an entry number, so it is held within 0 to n whatever the
    // reader returned.
    completed = std::clamp(completed, int32_t{0}, n);
    // The table was not written by the reader; every entry 1 to n takes what it holds now.
    for (std::size_t w = 0; w < r.size(); ++w) rw[w] = std::bit_cast<int32_t>(r[w]);
    for (std::size_t w = 0; w < t.size(); ++w) tw[w] = std::bit_cast<int32_t>(t[w]);
    // The count never goes down: with 5 entries in use, a levct that completes 2 overwrites the
    // front of the table and leaves the count at 5.
    rc.state.set_state_word(run::state_word::replication_level_count, std::max(old, completed));
    // The level receives copies of the table entries. A later levct reuses the same table from
    // entry 1, and without the copies it would change levels defined earlier.
    for (int32_t k = 1; k <= completed; ++k) {
        level_record record{};
        if (!table_entry_record(rc.ws, run::ws_slot::level_matrices, run::ws_slot::level_translations, k, record) ||
            !append_level_record(rc.ws, record))
            return step_result::abandoned;
        ++records;
    }
    return step_result::go_on;
}

// add: copies of all records of another level.
step_result read_add_records(run::run_context& rc, int32_t& records) {
    int32_t k = 0;
    float real = 0.0f;
    if (run::read_number(rc.io, " level sequence number:", real, k) != 0) return step_result::abandoned;
    // A level that names itself ends here with the warning, because its count stays 0 until its
    // definition is closed.
    if (check_level_operand(rc, k) != level_check::usable) return step_result::go_on;
    // Copying fixes the contents now: redefining level k afterwards does not alter the level being
    // built.
    for (const level_record& r : level_records(rc.ws, k)) {
        if (!append_level_record(rc.ws, r)) return step_result::abandoned;
        ++records;
    }
    return step_result::go_on;
}

// prod: the product of every record of level a with every record of level b.
step_result read_product_records(run::run_context& rc, int32_t& records) {
    int32_t a = 0;
    int32_t b = 0;
    float real = 0.0f;
    if (run::read_number(rc.io, " first level sequence number:", real, a) != 0) return step_result::abandoned;
    const level_check first = check_level_operand(rc, a);
    // For an undefined first level the second number is not read. An empty first level still has
    // it read, so that the number is not taken for the next keyword.
    if (first == level_check::undefined) return step_result::go_on;
    if (run::read_number(rc.io, " second level sequence number:", real, b) != 0) return step_result::abandoned;
    const level_check second = check_level_operand(rc, b);
    if (first != level_check::usable || second != level_check::usable) return step_result::go_on;
    const std::vector<level_record> ra = level_records(rc.ws, a);
    const std::vector<level_record> rb = level_records(rc.ws, b);
    // The second level varies fastest: with 2 records in a and 3 in b the six products are stored
    // as a1b1, a1b2, a1b3, a2b1, a2b2, a2b3. A refused product is stored and counted as well, so
    // the count is still the product of the two counts.
    for (const level_record& x : ra) {
        for (const level_record& y : rb) {
            if (!append_level_record(rc.ws, multiply_level_records(rc.io, x, y))) return step_result::abandoned;
            ++records;
        }
    }
    return step_result::go_on;
}

}  // namespace

level_record make_level_record(level_record_type type) {
    level_record r{};
    r[type_word - 1] = level_record_type_word(type);
    // Each type gets the unit matrix and a zero translation, so an affine record that is not
    // filled further leaves points where they are.
    for (int i = 1; i <= 3; ++i) matrix_entry(r, i, i) = 1.0f;
    return r;
}

int32_t defined_level_count(const run::work_space& ws) {
    // The two tables are extended one after the other. If the second extension fails the first may
    // already be longer, and the shorter length keeps such a half-made level from counting as
    // defined.
    return std::min(ws.get_ws_array_length(run::ws_slot::level_first_records), ws.get_ws_array_length(run::ws_slot::level_record_counts));
}

int32_t level_first_record(const run::work_space& ws, int32_t level) {
    return level <= defined_level_count(ws) ? get_word(ws, run::ws_slot::level_first_records, level) : 0;
}

int32_t level_record_count(const run::work_space& ws, int32_t level) {
    return level <= defined_level_count(ws) ? get_word(ws, run::ws_slot::level_record_counts, level) : 0;
}

int32_t stored_level_record_count(const run::work_space& ws) {
    // The count is derived from the array length, so there is no separate counter to maintain; an
    // array of 34 words holds 2 records.
    return ws.get_ws_array_length(run::ws_slot::level_records) / level_record_words;
}

bool read_level_record(const run::work_space& ws, int32_t n, level_record& record) {
    record = make_level_record(level_record_type::identity);
    if (n < 1 || n > stored_level_record_count(ws)) return false;
    const std::span<const int32_t> a = ws.array(run::ws_slot::level_records);
    // Record 3 starts at index 17 * 2 = 34.
    const auto first = static_cast<std::size_t>(level_record_words * (n - 1));
    for (std::size_t w = 0; w < record.size(); ++w) record[w] = std::bit_cast<float>(a[first + w]);
    return true;
}

bool append_level_record(run::work_space& ws, const level_record& record) {
    const int32_t n = stored_level_record_count(ws);
    // The array grows by exactly one record. Reserving spare room here would raise the record
    // count, since the count is the length divided by 17.
    if (!ws.resize_ws_array(run::ws_slot::level_records, int64_t{level_record_words} * (n + 1))) return false;
    const std::span<int32_t> a = ws.array(run::ws_slot::level_records);
    const auto first = static_cast<std::size_t>(level_record_words * n);
    if (a.size() < first + record.size()) return false;
    for (std::size_t w = 0; w < record.size(); ++w) a[first + w] = std::bit_cast<int32_t>(record[w]);
    return true;
}

bool size_level_tables(run::work_space& ws, int32_t n) {
    if (n < 1 || n > max_level_number) return false;
    const int32_t old = defined_level_count(ws);
    // Tables that already hold level n are left alone, so going back to a lower level keeps the
    // definitions above it.
    if (n <= old) return true;
    if (!ws.resize_ws_array(run::ws_slot::level_first_records, n) || !ws.resize_ws_array(run::ws_slot::level_record_counts, n))
        return false;
    // The new words are cleared so that skipped levels read as empty. Going from 2 levels to 5
    // zeroes words 3, 4 and 5 of both tables.
    for (int32_t l = old + 1; l <= n; ++l) {
        set_word(ws, run::ws_slot::level_first_records, l, 0);
        set_word(ws, run::ws_slot::level_record_counts, l, 0);
    }
    return true;
}

level_record multiply_level_records(run::command_io& io, const level_record& a, const level_record& b) {
    // Coordinate conversions are not matrices and cannot be multiplied. This test comes before the
    // one for refused records, so a refused record combined with a cylindrical one still writes
    // the message.
    if (record_type(a) >= 2.0f || record_type(b) >= 2.0f) {
        run::write_message(io, " error - product of levels not allowed");
        run::report_input_error(io);
        return make_level_record(level_record_type::refused_product);
    }
    if (record_type(a) < 0.0f || record_type(b) < 0.0f) return make_level_record(level_record_type::refused_product);
    // The type decides, not the stored words: a type 0 operand is replaced by a fresh unit matrix
    // with zero translation. The result is of type affine even when both operands are identities.
    const level_record ra = record_type(a) == 0.0f ? make_level_record(level_record_type::identity) : a;
    const level_record rb = record_type(b) == 0.0f ? make_level_record(level_record_type::identity) : b;
    level_record c = make_level_record(level_record_type::affine);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            float s = 0.0f;
            for (int m = 1; m <= 3; ++m) s += matrix_entry(ra, i, m) * matrix_entry(rb, m, j);
            matrix_entry(c, i, j) = s;
        }
    }
    // The translation of a is carried through the matrix of b before that of b is added. With Ta =
    // (1, 0, 0), Tb = (0, 0, 5) and Rb having R(1,2) = 1, R(2,1) = -1 and R(3,3) = 1, the result
    // is (0, 1, 5), which is where the origin ends up after a and then b.
    for (int j = 1; j <= 3; ++j) {
        float s = 0.0f;
        for (int m = 1; m <= 3; ++m) s += translation_entry(ra, m) * matrix_entry(rb, m, j);
        translation_entry(c, j) = s + translation_entry(rb, j);
    }
    return c;
}

level_status read_level_command(run::run_context& rc, const transformation_services& services) {
    int32_t level = 0;
    float real = 0.0f;
    if (run::read_number(rc.io, " transformation sequence level:", real, level) != 0) return level_status::refused;
    if (level <= 0) {
        run::write_message(rc.io, " error - level number must be positive");
        run::report_input_error(rc.io);
        return level_status::refused;
    }
    if (level > max_level_number) {
        run::write_message(rc.io, " error - level number cannot exceed " + run::format_integer(max_level_number, 10));
        run::report_input_error(rc.io);
        return level_status::refused;
    }
    // The tables are extended after the range checks and before the definition is read, because
    // read_level_definition refuses a level they do not hold.
    if (!size_level_tables(rc.ws, level)) return level_status::refused;
    return read_level_definition(rc, services, level);
}

level_status read_level_definition(run::run_context& rc, const transformation_services& services, int32_t level) {
    if (level < 1 || level > defined_level_count(rc.ws)) return level_status::refused;
    // This is the number the next appended record will get. With 12 records stored the level
    // starts at 13, also when it is being redefined.
    set_word(rc.ws, run::ws_slot::level_first_records, level, stored_level_record_count(rc.ws) + 1);
    // The old count is cleared first, so a definition that breaks off leaves an empty level
    // instead of an old count paired with a new first record.
    set_word(rc.ws, run::ws_slot::level_record_counts, level, 0);
    int32_t records = 0;
    for (;;) {
        std::string keyword;
        if (run::read_keyword(rc.io, " level transformation type:", keyword) != 0) return level_status::refused;
        step_result step = step_result::go_on;
        if (run::keyword_is(keyword, ";")) {
            // The count is written at this point alone. A definition closed at once stores 0, and
            // activate_level then refuses the level as not defined.
            set_word(rc.ws, run::ws_slot::level_record_counts, level, records);
            return level_status::done;
        }
        if (run::keyword_is(keyword, "cyli") || run::keyword_is(keyword, "sphe")) {
            const auto type = run::keyword_is(keyword, "cyli") ? level_record_type::cylindrical
                                                               : level_record_type::spherical;
            // The conversion is stored as one more record of the level, that is, as one more
            // choice for the copies; it is not applied on top of its neighbours.
            if (!append_level_record(rc.ws, make_level_record(type))) return level_status::refused;
            ++records;
        } else if (run::keyword_is(keyword, "grep") || run::keyword_is(keyword, "grepeat")) {
            step = read_grep_records(rc, records);
        } else if (run::keyword_is(keyword, "levct")) {
            step = read_levct_records(rc, services, records);
        } else if (run::keyword_is(keyword, "add")) {
            step = read_add_records(rc, records);
        } else if (run::keyword_is(keyword, "prod") || run::keyword_is(keyword, "product")) {
            step = read_product_records(rc, records);
        } else {
            run::write_message(rc.io, " error - illegal command in level definition");
            run::report_input_error(rc.io);
        }
        if (step == step_result::abandoned) return level_status::refused;
        // Errors in a keyword normally let the loop continue, so the end of the run has to be
        // tested here or the loop would prompt again.
        if (rc.io.run_ended) return level_status::refused;
    }
}

level_status activate_level(run::run_context& rc, active_level_stack& active) {
    int32_t level = 0;
    float real = 0.0f;
    if (run::read_number(rc.io, " level sequence number:", real, level) != 0) return level_status::refused;
    // The level number has been read by now, so a refusal for a full list does not leave it in the
    // input.
    if (active.count >= max_active_levels) {
        run::write_message(rc.io, " warning - exceeded the maximum of " + run::format_integer(max_active_levels, 3) +
                                      " active levels");
        run::report_input_error(rc.io);
        return level_status::refused;
    }
    if (level < 1 || level > max_level_number) {
        run::write_message(rc.io, " error - illegal level number " + run::format_integer(level, 10));
        run::report_input_error(rc.io);
        return level_status::refused;
    }
    // An empty level would give its odometer entry a limit of 0 and no valid choice, so it is kept
    // off the list.
    if (level > defined_level_count(rc.ws) || level_record_count(rc.ws, level) <= 0) {
        run::write_message(rc.io, " error - level number " + run::format_integer(level, 10) + " is not defined");
        run::report_input_error(rc.io);
        return level_status::refused;
    }
    const auto k = static_cast<std::size_t>(active.count);
    active.level_numbers[k] = level;
    // The count is frozen at activation. If the level is redefined later the odometer still makes
    // this many steps, and level_choice looks up the new records. Nothing prevents the same level
    // from being active twice; its copies then multiply.
    active.record_counts[k] = level_record_count(rc.ws, level);
    ++active.count;
    return level_status::done;
}

void deactivate_level(run::command_io& io, active_level_stack& active) {
    if (active.count <= 0) {
        run::write_message(io, " warning - no active levels");
        return;
    }
    // Lowering the count is enough: the old slot is overwritten by the next activation, and the
    // level's definition stays in the work space.
    --active.count;
}

}  // namespace hf::part
