# Node sets gathered from the nset regions of a part.
target_sources(hf_commands PRIVATE node_set_regions.cpp)
