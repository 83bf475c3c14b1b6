// Dialogue store files: their names, the count of a store file's first
// record and the clean-up at the end of a run.
#include "run/units/dialogue_store_files.h"

#include <cstddef>
#include <filesystem>
#include <system_error>

namespace hf::run {
namespace {

// Finds the store files that a run used and left without entries, and deletes them.
// note_store_file_used sets a mark during the run; clean_up_store_files takes the marks, builds
// each path with store_file_name, reads record 1 through the store's unit and lets the count
// decide how the unit is closed. Marks and name live in the caller's dialogue_store_files, and the
// name must be set before the clean-up for any file to be looked at.
constexpr int store_unit = unit_number(run_unit::dialogue_store);
constexpr int count_fields = 9;
constexpr int count_field_columns = 6;

// One right-justified integer field: blanks, an optional sign and digits
// with no blank among them. An all-blank field reads 0 with has_digit false.
bool read_integer_field(std::string_view field, int32_t& value, bool& has_digit) {
    std::size_t p = 0;
    while (p < field.size() && field[p] == ' ') ++p;
    bool negative = false;
    if (p < field.size() && (field[p] == '-' || field[p] == '+')) negative = field[p++] == '-';
    int32_t v = 0;
    has_digit = false;
    for (; p < field.size(); ++p) {
        // A blank after the digits fails here too, so a left-justified "12    " is refused.
        if (field[p] < '0' || field[p] > '9') return false;
        v = 10 * v + (field[p] - '0');  // at most 5 digits: no overflow
        has_digit = true;
    }
    if (negative && !has_digit) return false;
    value = negative ? -v : v;
    return true;
}

bool same_file(const std::string& a, const std::string& b) {
    // Equal names need no disk access; otherwise the file system decides, so two spellings of one
    // path match. An error counts as different.
    if (a == b) return true;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

std::string store_file_name(const dialogue_store_files& files, int n) {
    // back() needs a non-empty name, and the range keeps '0' + n a single digit.
    if (files.name.empty() || n < 1 || n > store_file_count) return {};
    std::string name = files.name;
    name.back() = static_cast<char>('0' + n);
    return name;
}

void note_store_file_used(dialogue_store_files& files, int n) {
    if (n >= 1 && n <= store_file_count) files.used_by_run[static_cast<std::size_t>(n - 1)] = true;
}

bool read_store_entry_count(std::string_view record, int32_t& count) {
    // The 9 fields of 6 columns take 54 characters; with fewer, the later substr calls could start
    // past the end or come back short.
    if (record.size() < static_cast<std::size_t>(count_fields * count_field_columns)) return false;
    for (int f = 0; f < count_fields; ++f) {
        int32_t value = 0;
        bool has_digit = false;
        // All nine fields must parse although only the first is used, which guards against taking
        // some other record for a count. Field 3 covers offsets 18 to 23.
        if (!read_integer_field(record.substr(static_cast<std::size_t>(f * count_field_columns), count_field_columns),
                                value, has_digit)) {
            return false;
        }
        if (f == 0) {
            if (!has_digit) return false;
            count = value;
        }
    }
    return true;
}

void clean_up_store_files(unit_files& units, dialogue_store_files& files) {
    // Copied and cleared before any return, so a second call finds no marks.
    const std::array<bool, store_file_count> used = files.used_by_run;
    files.used_by_run = {};
    if (files.name.empty()) return;
    for (int n = 1; n <= store_file_count; ++n) {
        if (!used[static_cast<std::size_t>(n - 1)]) continue;
        const std::string path = store_file_name(files, n);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;

        // The store's unit holds this file, or is free to open it.
        if (units.is_open(store_unit)) {
            // A unit holding some other file is left open and untouched, and this store file is
            // kept.
            if (!same_file(units.inquire(store_unit).name, path)) continue;
        } else {
            open_request request;
            request.path = path;
            request.status = open_status::old_file;
            request.access = unit_access::direct;
            request.record_length = store_record_length;
            if (units.open_named(store_unit, request) != io_ok) continue;
        }

        std::array<std::byte, store_record_length> record{};
        int32_t count = -1;
        // count matters only when both steps succeed; a failed read or parse leads to a close that
        // keeps the file.
        const bool read = units.read_record(store_unit, 1, record) == io_ok &&
                          read_store_entry_count(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()),
                                                 count);
        (void)units.close(store_unit, read && count == 0 ? close_disposition::remove : close_disposition::keep);
    }
}

}  // namespace hf::run
