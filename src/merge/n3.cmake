# Nodal loads and conditions with their listing, removal and restoring;
# merged-node lookups, element locators, node position commands, point readers.
target_sources(hf_merge PRIVATE
    loads/nodal_load_records.cpp
    loads/node_selection.cpp
    loads/nodal_load_definition.cpp
    loads/nodal_load_editing.cpp
    queries/merged_node_lookup.cpp
    queries/element_locators.cpp
    queries/node_position_commands.cpp
    queries/point_readers.cpp)
