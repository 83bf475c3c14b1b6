// The row of every keyword table: the keyword, the handler it names and one
// argument for that handler. Each phase tries its table in order; the phases
// differ only in the context their handlers take and in what their walk does
// with a handler's answer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "run/input/keyword_reader.h"

namespace hf::run {

template <typename Context, typename Answer>
struct keyword_row {
    using handler_type = Answer (*)(Context& context, const std::string& keyword, int32_t argument);

    // The row is offered a keyword (8 characters, blank-padded) that equals
    // it without its trailing blanks; a row without a keyword is offered
    // every keyword that reaches it.
    std::string_view keyword;
    handler_type handler = nullptr;
    int32_t argument = 0;  // handed to the handler as it stands

    [[nodiscard]] bool offered(const std::string& typed) const {
        return keyword.empty() || keyword_is(typed, keyword);
    }
    Answer operator()(Context& context, const std::string& typed) const { return handler(context, typed, argument); }
};

// The first row whose keyword equals typed; rows without a keyword are passed
// over. Null when there is none.
template <typename Row>
[[nodiscard]] const Row* find_keyword_row(std::span<const Row> rows, const std::string& typed) {
    for (const Row& row : rows) {
        if (!row.keyword.empty() && keyword_is(typed, row.keyword)) return &row;
    }
    return nullptr;
}

}  // namespace hf::run
