# Tests of the node set store and commands, sliding interfaces and their node lists.
target_sources(hf_merge_tests PRIVATE
    node_sets/node_set_store_test.cpp node_sets/node_set_commands_test.cpp
    interfaces/sliding_interfaces_test.cpp interfaces/slide_node_lists_test.cpp)
