target_sources(hf_part_tests PRIVATE
    part_remap_test.cpp mean_element_size_test.cpp edge_ratio_tables_test.cpp block_edge_lines_test.cpp)
