# Tests of the node sets gathered from the nset regions of a part.
target_sources(hf_commands_tests PRIVATE node_set_regions_test.cpp)
