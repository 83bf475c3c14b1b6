# Colours and the palette, fonts and text metrics.
target_sources(hf_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/colours.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fonts.cpp)
