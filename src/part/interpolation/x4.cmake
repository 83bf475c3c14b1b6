target_sources(hf_part PRIVATE block_interpolation.cpp block_transfinite.cpp quadratic_nodes.cpp)
