# Tests of the spatial bucket grid, the tolerance merge and its commands.
target_sources(hf_merge_tests PRIVATE
    tolerance/bucket_grid_test.cpp
    tolerance/tolerance_merge_test.cpp
    tolerance/tolerance_commands_test.cpp)
