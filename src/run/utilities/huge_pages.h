// The hint that a large table read at random should lie on huge pages: each
// miss of such a table then costs a cache fill without a page walk.
#pragma once

#include <cstddef>

namespace hf::run {

// Asks for huge pages over the whole 2 MB pages inside [data, data + bytes),
// before the memory is first touched; a hint only, ignored where the system
// does not grant it.
void advise_huge_pages(void* data, std::size_t bytes);

}  // namespace hf::run
