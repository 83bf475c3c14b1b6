# The raster, PNG files and the drawing engine (device contexts, drawing
# objects, shapes, text and image transfer).
target_sources(hf_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/raster.cpp
    ${CMAKE_CURRENT_LIST_DIR}/png_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gdi_objects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/device_context.cpp
    ${CMAKE_CURRENT_LIST_DIR}/span_painter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shapes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pixel_transfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/builtin_font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_output.cpp)
