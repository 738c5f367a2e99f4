# The end-to-end test programs of the Windows build: the stand-in Microsoft Access and
# the dialog-answering helper, which tests/e2e/run-scenarios.sh runs under Wine beside the
# program, and the stand-in's own test. None of them is part of the program.

set(ORV_E2E_TOOLS_DIR ${CMAKE_BINARY_DIR}/e2e)

# A GUI program without a window: a console window of its own would cover the program's
# windows in the screenshots.
add_executable(orv_access_standin WIN32 tests/e2e/tools/access_standin.cpp)
set_target_properties(orv_access_standin PROPERTIES
  OUTPUT_NAME "MSACCESS"
  RUNTIME_OUTPUT_DIRECTORY ${ORV_E2E_TOOLS_DIR})
target_compile_definitions(orv_access_standin PRIVATE UNICODE _UNICODE)

add_executable(orv_answer_dialog tests/e2e/tools/answer_dialog.cpp)
set_target_properties(orv_answer_dialog PROPERTIES
  OUTPUT_NAME "answer-dialog"
  RUNTIME_OUTPUT_DIRECTORY ${ORV_E2E_TOOLS_DIR})
target_compile_definitions(orv_answer_dialog PRIVATE UNICODE _UNICODE)
target_link_options(orv_answer_dialog PRIVATE -municode)
target_link_libraries(orv_answer_dialog PRIVATE user32)

# The tools' own tests, beside them: they start the tools through the shell.
add_executable(orv_e2e_tools_test tests/e2e/access_standin_test.cpp
                                  tests/e2e/answer_dialog_test.cpp tests/contract/backend_win32.cpp)
set_target_properties(orv_e2e_tools_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORV_E2E_TOOLS_DIR})
target_include_directories(orv_e2e_tools_test PRIVATE tests tests/e2e)
target_link_libraries(orv_e2e_tools_test PRIVATE orv_win32 GTest::gtest GTest::gtest_main)
add_dependencies(orv_e2e_tools_test orv_access_standin orv_answer_dialog)
add_test(NAME win32.e2e.tools COMMAND orv_e2e_tools_test)
set_tests_properties(win32.e2e.tools PROPERTIES TIMEOUT 180)

# The program's copies, timed for tools/bench-wine.sh (not run by ctest).
add_executable(orv_copy_timing bench/wine/copy_timing.cpp)
set_target_properties(orv_copy_timing PROPERTIES
  OUTPUT_NAME "copy_timing"
  RUNTIME_OUTPUT_DIRECTORY ${ORV_E2E_TOOLS_DIR})
target_link_libraries(orv_copy_timing PRIVATE orv_win32)
