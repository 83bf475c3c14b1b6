# Drawing primitives and the off-screen image.
target_sources(hf_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/drawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image_buffer.cpp)
