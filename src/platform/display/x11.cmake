# The X11 backend, or a stand-in that reports no display when Xlib is missing.
find_package(X11)
if(X11_FOUND)
  target_sources(hf_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/x11_backend.cpp)
  target_link_libraries(hf_platform PRIVATE X11::X11)
else()
  message(STATUS "Xlib not found: building without the X11 display")
  target_sources(hf_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/x11_backend_missing.cpp)
endif()
