// Saved comment store: append with its limit, fetch by entry, find by type
// and number.
#include "run/comments/saved_comments.h"

#include <algorithm>
#include <string>

#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::run {

namespace {

// Characters a lookup never delivers: the first two of a saved text.
constexpr int undelivered_leading_columns = 2;

}  // namespace

void save_comment(command_io& io, saved_comments& store, int32_t type, int32_t number, std::string_view text) {
    // Testing before the append lets entry 3000 in and turns the next one away; each further call
    // warns again, and the caller gets no status to tell it the text was dropped.
    if (store.comment_count() >= max_saved_comments) {
        write_message(io, " warning - number of saved comments have exceeded " +
                              format_integer(max_saved_comments, 8));
        return;
    }
    saved_comment_entry entry;
    entry.comment_type = type;
    entry.comment_number = number;
    // The entry's text starts out blank, so a 5-character text fills columns 1 to 5 and leaves 6
    // to 80 blank with no padding step.
    const std::size_t n = std::min(text.size(), entry.comment_text.size());
    std::copy_n(text.begin(), n, entry.comment_text.begin());
    store.entries.push_back(entry);
}

saved_comment_text fetch_saved_comment(const saved_comments& store, int32_t k) {
    // Without this check, k = 0 would turn into a huge unsigned index below.
    if (k < 1 || k > store.comment_count()) return blank_text<saved_comment_columns>();
    return store.entries[static_cast<std::size_t>(k - 1)].comment_text;
}

int32_t copy_saved_comment(const saved_comments& store, int32_t type, int32_t number,
                           std::span<char> destination) {
    if (destination.empty()) return 1;
    std::fill(destination.begin(), destination.end(), ' ');
    for (const saved_comment_entry& e : store.entries) {
        // Entries are scanned in saving order, so of several with the same type and number the
        // oldest wins.
        if (e.comment_type != type || (number != -1 && e.comment_number != number)) continue;
        // A destination of 10 gets characters 3 to 12; one of 100 gets 78 and keeps 22 blanks from
        // the fill.
        const std::size_t m = std::min(destination.size(),
                                       std::size_t{saved_comment_columns - undelivered_leading_columns});
        std::copy_n(e.comment_text.begin() + undelivered_leading_columns, m, destination.begin());
        return 0;
    }
    return 1;
}

}  // namespace hf::run
