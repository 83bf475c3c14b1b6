# The X11 backend's tests: a binary of their own, run under a private Xvfb so
# that the other unit tests never need an X server.
find_package(X11)
if(X11_FOUND)
  add_executable(hf_x11_tests ${CMAKE_CURRENT_LIST_DIR}/x11_backend_test.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/x11_window_layer_test.cpp)
  target_link_libraries(hf_x11_tests PRIVATE hf_platform X11::X11 GTest::gtest_main hf_warnings)
  add_test(NAME x11_backend
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_under_xvfb.sh $<TARGET_FILE:hf_x11_tests>)
endif()

# The program itself with real windows: a command file runs as without them.
add_test(NAME x11_program_run
         COMMAND ${CMAKE_COMMAND} -E env HEXFORGE_E2E_KEEP_DISPLAY=1
                 bash ${CMAKE_CURRENT_LIST_DIR}/run_under_xvfb.sh
                 bash ${PROJECT_SOURCE_DIR}/tests/e2e/run_case.sh $<TARGET_FILE:hexforge>
                 ${PROJECT_SOURCE_DIR}/tests/e2e/windows/first_run_windows.hf)
# A modal form that never gets its key would wait for ever: end such a run.
if(TARGET hf_x11_tests)
  set_tests_properties(x11_backend PROPERTIES TIMEOUT 180)
endif()
set_tests_properties(x11_program_run PROPERTIES TIMEOUT 120)
