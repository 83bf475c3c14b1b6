target_sources(hf_platform_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/colours_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fonts_test.cpp)
