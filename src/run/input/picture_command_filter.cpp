// Picture-command filter: the table of marked picture words with the number
// of argument items each takes, the kind tables of LABELS and CONDITIO, and
// the scan that blanks them out of a stretch of text and closes it up.
#include "run/input/picture_command_filter.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "run/text/text_utilities.h"

namespace hf::run {

namespace {

// How a picture word sets the strip state.
enum class strip_rule : int {
    items,        // owed = the row's value
    list_groups,  // items to ";" for three ";"-ended groups; the word is kept in saved_word
    by_phase,     // 7 items while a part is open, 1 in the merge phase, none otherwise
};

struct picture_word {
    std::string_view word;  // as marked: upper case, at most 8 characters
    int32_t owed;
    strip_rule rule = strip_rule::items;
};

// The marked picture words, known by their first eight characters.
constexpr picture_word picture_words[] = {
    // the word alone
    {"POOR", 0}, {"DRAW", 0}, {"DISPLAY", 0}, {"DISP", 0}, {"N", 0}, {"NO", 0}, {"Y", 0},
    {"YES", 0}, {"LV", 0}, {"EXPOFF", 0}, {"INIEXP", 0}, {"SFBDON", 0}, {"SFBDOFF", 0},
    {"TVV", 0}, {"NOPL", 0}, {"NOPLOT", 0}, {"PLOT", 0}, {"CENTER", 0}, {"FIX", 0}, {"SV", 0},
    {"UNFIX", 0}, {"REST", 0}, {"RESTORE", 0}, {"ZZZ", 0}, {"ZZZZ", 0}, {"ELMOFF", 0},
    {"DARG", 0}, {"DARGED", 0}, {"DASD", 0}, {"RASD", 0}, {"RACD", 0}, {"DACD", 0},
    {"SAVE", 0}, {"HISTORY", 0}, {"COMP", 0}, {"PHYS", 0}, {"BOTH", 0}, {"END", 0},
    {"STOP", 0}, {"QUIT", 0}, {"EXIT", 0}, {"BYE", 0}, {"ADIO", 0}, {"ADIOS", 0},
    // one argument
    {"RX", 1}, {"RY", 1}, {"RZ", 1}, {"LCV", 1}, {"ANGLE", 1}, {"SCLEXP", 1}, {"GRID", 1},
    {"BACKPLAN", 1}, {"TRIAD", 1}, {"SCAL", 1}, {"SCALE", 1}, {"XSCL", 1}, {"XSCALE", 1},
    {"YSCL", 1}, {"YSCALE", 1}, {"ZSCL", 1}, {"ZSCALE", 1}, {"SDINT", 1}, {"SHV", 1},
    {"U", 1}, {"YTRANS", 1}, {"D", 1}, {"L", 1}, {"ZB", 1}, {"ZF", 1}, {"R", 1},
    {"XTRANS", 1}, {"RESO", 1}, {"RESOLUTI", 1}, {"LOCATE", 1}, {"DLV", 1}, {"ALV", 1},
    {"RLV", 1}, {"DGRP", 1}, {"AGRP", 1}, {"RGRP", 1}, {"DSD", 1}, {"ASD", 1}, {"RSD", 1},
    {"DCD", 1}, {"ACD", 1}, {"RCD", 1},
    // two, three and six arguments
    {"LVS", 2}, {"DNDD", 2}, {"ELM", 2},
    {"TRANS", 3}, {"ANSD", 3},
    {"RG", 6}, {"ARG", 6}, {"RRG", 6},
    // a list to ";"
    {"AV", strip_to_semicolon}, {"AVC", strip_to_semicolon}, {"DSDS", strip_to_semicolon},
    {"LVI", strip_to_semicolon}, {"DLVS", strip_to_semicolon}, {"DGRPS", strip_to_semicolon},
    {"ASDS", strip_to_semicolon}, {"RSDS", strip_to_semicolon}, {"DCDS", strip_to_semicolon},
    {"ACDS", strip_to_semicolon}, {"RCDS", strip_to_semicolon},
    // three lists to ";"
    {"MEAI", strip_to_semicolon, strip_rule::list_groups},
    {"RGI", strip_to_semicolon, strip_rule::list_groups},
    {"ARGI", strip_to_semicolon, strip_rule::list_groups},
    {"RRGI", strip_to_semicolon, strip_rule::list_groups},
    // by the phase
    {"MEASURE", 0, strip_rule::by_phase}, {"MEA", 0, strip_rule::by_phase},
    // a kind first
    {"CO", strip_condition_kind}, {"CONDITIO", strip_condition_kind},
    {"LABELS", strip_label_kind},
};

struct kind_entry {
    std::string_view kind;  // lower case
    int32_t owed;
};

// Kinds after LABELS, with the items they take.
constexpr kind_entry label_kinds[] = {
    {"nodes", 0}, {"1d", 0}, {"2d", 0}, {"3q", 0}, {"2q", 0}, {"3d", 0}, {"ijk1", 0},
    {"ijk2", 0}, {"ijk3", 0}, {"ijk4", 0}, {"ijk5", 0}, {"sdpt", 0}, {"sd", 0}, {"crv", 0},
    {"se", 0}, {"sdedge", 0}, {"crvpt", 0}, {"parts", 0}, {"fredges", 0}, {"fraces", 0},
    {"off", 0},
    {"loc3d", 1}, {"locnd", 1}, {"loc2d", 1}, {"loc1d", 1}, {"loc2dq", 1}, {"loc3dq", 1},
    {"nodeset", 1}, {"size", 1},
    {"tol", 2},
    {"onset", 3},
};

// Kinds after CO or CONDITIO, with the items they take.
constexpr kind_entry condition_kinds[] = {
    {"dx", 0}, {"dy", 0}, {"dz", 0}, {"rx", 0}, {"ry", 0}, {"rz", 0}, {"pm", 0}, {"rb", 0},
    {"re", 0}, {"fl", 0}, {"ft", 0}, {"cv", 0}, {"cvt", 0}, {"efl", 0}, {"tm", 0}, {"tb", 0},
    {"npb", 0}, {"epb", 0}, {"sbi", 0}, {"nr", 0}, {"n", 0}, {"resn", 0}, {"iss", 0},
    {"vhg", 0}, {"sb", 0}, {"ol", 0}, {"il", 0}, {"ve", 0}, {"thic", 0}, {"bv", 0},
    {"mdep", 0}, {"fraces", 0}, {"sc", 0}, {"off", 0},
    {"sy", 1}, {"sp", 1}, {"fv", 1}, {"sw", 1}, {"or", 1}, {"acc", 1}, {"jt", 1}, {"pr", 1},
    {"fd", 1}, {"fc", 1}, {"syf", 1}, {"interfac", 1}, {"sfb", 1}, {"tepro", 1},
    {"size", 1}, {"angle", 1},
    {"si", 2}, {"mom", 2}, {"grtol", 2},
    {"onset", 3},
};

constexpr std::size_t word_key_length = 8;

const picture_word* find_picture_word(std::string_view word) {
    const std::string_view key = word.substr(0, word_key_length);
    for (const picture_word& w : picture_words) {
        if (w.word == key) return &w;
    }
    return nullptr;
}

// A kind is taken in lower or upper case; "thic" in lower case only.
const kind_entry* find_kind(std::span<const kind_entry> table, std::string_view item) {
    std::string key(item.substr(0, word_key_length));
    const bool all_lower = std::none_of(key.begin(), key.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    lowercase_letters(key);
    for (const kind_entry& k : table) {
        if (k.kind != key) continue;
        if (k.kind == "thic" && !all_lower) return nullptr;
        return &k;
    }
    return nullptr;
}

// The columns first..last of a text, from 1.
class text_range {
public:
    text_range(std::span<char> text, int first, int last) : text_(text), first_(first), last_(last) {}

    int first() const { return first_; }
    int last() const { return last_; }
    char at(int column) const {
        return column >= first_ && column <= last_ ? text_[static_cast<std::size_t>(column - 1)] : ' ';
    }
    void blank(int from, int to) {
        for (int c = std::max(from, first_); c <= std::min(to, last_); ++c) {
            text_[static_cast<std::size_t>(c - 1)] = ' ';
        }
    }
    std::string_view columns(int from, int to) const {
        return {&text_[static_cast<std::size_t>(from - 1)], static_cast<std::size_t>(to - from + 1)};
    }
    // The column of the next c from column on; 0 when the range has none.
    int find(char c, int column) const {
        for (int p = column; p <= last_; ++p) {
            if (at(p) == c) return p;
        }
        return 0;
    }
    // The last column of the item that starts at column: it runs to the next
    // blank or ";".
    int item_end(int column) const {
        int p = column;
        while (p < last_ && at(p + 1) != ' ' && at(p + 1) != ';') ++p;
        return p;
    }
    // "c" or "$" followed by a blank: the rest is a comment.
    bool is_comment_mark(int column) const {
        return (at(column) == 'c' || at(column) == '$') && at(column + 1) == ' ';
    }
    // Blanks the ";" separators that follow column (blanks between them
    // allowed); returns the column after them.
    int blank_separators(int column) {
        int p = column;
        while (p <= last_ && (at(p) == ' ' || at(p) == ';')) {
            blank(p, p);
            ++p;
        }
        return p;
    }
    // Every run of blanks becomes its first blank; the freed columns are
    // blanked. Returns the last non-blank column (first - 1 when none).
    int close_up() {
        int write = first_;
        bool previous_blank = false;
        for (int c = first_; c <= last_; ++c) {
            const char ch = at(c);
            if (ch == ' ' && previous_blank) continue;
            text_[static_cast<std::size_t>(write - 1)] = ch;
            ++write;
            previous_blank = ch == ' ';
        }
        blank(write, last_);
        int end = write - 1;
        while (end >= first_ && at(end) == ' ') --end;
        return end;
    }

private:
    std::span<char> text_;
    int first_;
    int last_;
};

bool saved_word_is(const picture_strip_state& state, std::string_view word) {
    const std::string_view saved(state.saved_word.data(), state.saved_word.size());
    return saved.substr(0, static_cast<std::size_t>(trimmed_length(saved))) == word;
}

void open_picture_command(picture_strip_state& state, const picture_word& w) {
    state.extra_lists = 0;
    switch (w.rule) {
    case strip_rule::items:
        state.owed = w.owed;
        return;
    case strip_rule::list_groups:
        state.owed = strip_to_semicolon;
        state.extra_lists = 2;
        state.saved_word = blank_text<keyword_length>();
        std::copy(w.word.begin(), w.word.end(), state.saved_word.begin());
        return;
    case strip_rule::by_phase:
        state.owed = state.strip_phase == strip_phase_part    ? 7
                     : state.strip_phase == strip_phase_merge ? 1
                                                              : 0;
        return;
    }
}

// A ";" met while items are removed up to ";".
void close_list_group(picture_strip_state& state) {
    if (state.extra_lists > 0) {
        --state.extra_lists;
        return;
    }
    // MEAI ends with one more item after its last group. The word is used up
    // here, so a later list of another command does not take that item too.
    state.owed = saved_word_is(state, "MEAI") ? 1 : 0;
    state.saved_word = blank_text<keyword_length>();
}

// One item while a command is open, starting at column p (not blank, not ";",
// not "[", not a comment). Returns the column after what was removed.
int strip_open_item(picture_strip_state& state, text_range& range, int p) {
    const int end = range.item_end(p);
    if (state.owed > 0) {
        // The item goes with the character that ends it, a ";" included.
        const int stop = range.at(end + 1) == ';' ? end + 1 : end;
        range.blank(p, stop);
        return --state.owed == 0 ? range.blank_separators(stop + 1) : stop + 1;
    }
    const std::string item(range.columns(p, end));
    range.blank(p, end);
    if (state.owed == strip_label_kind || state.owed == strip_condition_kind) {
        const kind_entry* k = state.owed == strip_label_kind ? find_kind(label_kinds, item)
                                                             : find_kind(condition_kinds, item);
        if (k != nullptr) state.owed = k->owed;
    }
    return end + 1;
}

}  // namespace

bool strip_picture_commands(picture_strip_state& state, std::span<char> text, int from, int& to) {
    const int first = std::max(from, 1);
    const int last = std::min(to, static_cast<int>(text.size()));
    if (last < first) {
        to = first - 1;
        return true;
    }
    text_range range(text, first, last);

    int p = first;
    while (p <= last) {
        if (state.owed == 0) {
            while (p <= last && (range.at(p) == ' ' || range.at(p) == ';')) ++p;
            if (p > last) break;
            if (range.at(p) == '[') {
                const int close = range.find(']', p + 1);
                if (close == 0) break;
                p = close + 1;
                continue;
            }
            if (range.is_comment_mark(p)) break;
            const int end = range.item_end(p);
            const picture_word* w = find_picture_word(range.columns(p, end));
            if (w == nullptr) {
                p = end + 1;
                continue;
            }
            range.blank(p, end);
            open_picture_command(state, *w);
            p = state.owed == 0 ? range.blank_separators(end + 1) : end + 1;
            continue;
        }

        while (p <= last && range.at(p) == ' ') ++p;
        if (p > last) break;
        const char c = range.at(p);
        if (c == '[') {
            // A bracketed expression is one item.
            int close = range.find(']', p + 1);
            if (close == 0) close = last;
            range.blank(p, close);
            p = close + 1;
            if (state.owed > 0 && --state.owed == 0) p = range.blank_separators(p);
            continue;
        }
        if (range.is_comment_mark(p)) break;
        if (c == ';') {
            range.blank(p, p);
            ++p;
            if (state.owed < 0) close_list_group(state);
            continue;
        }
        p = strip_open_item(state, range, p);
    }

    to = range.close_up();
    return to < first;
}

}  // namespace hf::run
