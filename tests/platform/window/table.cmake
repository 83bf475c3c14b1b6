target_sources(hf_platform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_table_test.cpp)
