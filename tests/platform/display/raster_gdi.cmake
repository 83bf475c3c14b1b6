# Tests of the raster, PNG files and the drawing engine.
target_sources(hf_platform_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/raster_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/device_context_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/builtin_font_test.cpp)
