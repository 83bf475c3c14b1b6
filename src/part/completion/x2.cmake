target_sources(hf_part PRIVATE element_output.cpp shell_elements.cpp)
