target_sources(hf_part PRIVATE part_remap.cpp mean_element_size.cpp edge_ratio_tables.cpp block_edge_lines.cpp)
