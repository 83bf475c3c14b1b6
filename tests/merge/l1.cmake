# Tests of the labels command, its location options and the exploded picture.
target_sources(hf_merge_tests PRIVATE
    labels/labels_command_test.cpp
    labels/label_locations_test.cpp)
