# The node set store and its commands; sliding interfaces and their node lists.
target_sources(hf_merge PRIVATE
    node_sets/node_set_store.cpp node_sets/node_set_commands.cpp
    interfaces/sliding_interfaces.cpp interfaces/sliding_interface_options.cpp
    interfaces/slide_node_lists.cpp)
