target_sources(hf_platform_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/graphics_services_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/entry_glue_test.cpp)
