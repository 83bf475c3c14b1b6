# The spatial bucket grid, the tolerance merge and its commands.
target_sources(hf_merge PRIVATE
    tolerance/bucket_grid.cpp
    tolerance/merge_separation.cpp
    tolerance/tolerance_merge.cpp
    tolerance/tolerance_commands.cpp)
