# Drawing primitives and the off-screen image.
target_sources(hf_platform_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/drawing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image_buffer_test.cpp)
