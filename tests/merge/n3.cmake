# Tests of the nodal loads and conditions, merged-node lookups, element
# locators, node position commands and point readers.
target_sources(hf_merge_tests PRIVATE
    queries/merged_node_lookup_test.cpp
    queries/element_locators_test.cpp
    queries/node_position_commands_test.cpp
    queries/point_readers_test.cpp
    loads/nodal_load_definition_test.cpp
    loads/nodal_load_editing_test.cpp)
