# The labels command, its location options and the exploded-picture keyword.
target_sources(hf_merge PRIVATE
    labels/labels_command.cpp
    labels/label_locations.cpp)
