# Window table operations.
target_sources(hf_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_table.cpp)
