# The Windows build (cross-compiled with cmake/mingw-w64.cmake): the Windows backends, the
# program "Pendrel 4.exe" and the Windows test programs, which ctest runs under Wine.

# The simulated machine is for the native tests only.
set_target_properties(orv_sim PROPERTIES EXCLUDE_FROM_ALL TRUE)

file(GLOB ORV_WIN32_SOURCES CONFIGURE_DEPENDS src/platform/win32/*.cpp)
add_library(orv_win32 STATIC ${ORV_WIN32_SOURCES})
target_link_libraries(orv_win32 PUBLIC orv_program)
target_compile_definitions(orv_win32 PUBLIC UNICODE _UNICODE)
target_link_libraries(orv_win32 PUBLIC ole32 oleaut32 uuid shell32 shlwapi advapi32 user32 gdi32
                                       comdlg32 comctl32)

# The program, under the name it has in the server folder.
file(GLOB ORV_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
set(ORV_APP_RESOURCES)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/resources/orvane.rc)
  set(ORV_APP_RESOURCES resources/orvane.rc)
endif()
add_executable(orv_app WIN32 ${ORV_APP_SOURCES} ${ORV_APP_RESOURCES})
set_target_properties(orv_app PROPERTIES OUTPUT_NAME "Pendrel 4")
# The pictures named in the .rc file lie beside it.
target_include_directories(orv_app PRIVATE
  $<$<COMPILE_LANGUAGE:RC>:${CMAKE_CURRENT_SOURCE_DIR}/resources>)
target_link_libraries(orv_app PRIVATE orv_win32)

# GoogleTest for Windows, built from Debian's googletest sources without our warning
# options (they are not our code).
set(ORV_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
get_directory_property(ORV_SAVED_COMPILE_OPTIONS COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(${ORV_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${ORV_SAVED_COMPILE_OPTIONS}")

# The contract tests against the real Windows API.
file(GLOB ORV_CONTRACT_SOURCES CONFIGURE_DEPENDS tests/contract/*.cpp)
list(FILTER ORV_CONTRACT_SOURCES EXCLUDE REGEX "/backend_[a-z0-9]+\\.cpp$")
add_executable(orv_contract_win32 ${ORV_CONTRACT_SOURCES} tests/contract/backend_win32.cpp)
target_include_directories(orv_contract_win32 PRIVATE tests)
target_link_libraries(orv_contract_win32 PRIVATE orv_win32 GTest::gtest GTest::gtest_main)
# Each test program runs as one ctest test: one Wine start for all its tests, which run
# one after the other (they share the user's registry).
add_test(NAME win32.contract COMMAND orv_contract_win32)
set_tests_properties(win32.contract PROPERTIES TIMEOUT 300)

# Tests of the Windows backends' own rules and conversions.
file(GLOB_RECURSE ORV_WIN32_TEST_SOURCES CONFIGURE_DEPENDS tests/win32/*.cpp)
if(ORV_WIN32_TEST_SOURCES)
  # With the program's icon and pictures, so that its windows load as in the program.
  add_executable(orv_win32_tests ${ORV_WIN32_TEST_SOURCES} tests/contract/backend_win32.cpp
                                 ${ORV_APP_RESOURCES})
  target_include_directories(orv_win32_tests PRIVATE tests
    $<$<COMPILE_LANGUAGE:RC>:${CMAKE_CURRENT_SOURCE_DIR}/resources>)
  target_link_libraries(orv_win32_tests PRIVATE orv_win32 GTest::gmock GTest::gtest
                                                GTest::gtest_main)
  add_test(NAME win32.backends COMMAND orv_win32_tests)
  set_tests_properties(win32.backends PROPERTIES TIMEOUT 300)
endif()

# End-to-end runs of the program on an installation in a scratch folder, each ending by
# itself (see cmake/wine-end-to-end.sh). The launch registers a stand-in Microsoft Access
# in the machine's registry for its length, so the two never run at the same time. The
# time limit is above the sum of the script's own limits of its steps (170 s), so that
# ctest never ends a run before it has put the registry back.
foreach(scenario configure launch)
  add_test(NAME win32.EndToEnd.${scenario}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cmake/wine-end-to-end.sh ${CMAKE_BINARY_DIR} ${scenario})
  set_tests_properties(win32.EndToEnd.${scenario} PROPERTIES TIMEOUT 200
                       RESOURCE_LOCK wine-office-registry)
endforeach()

# The end-to-end test programs: the stand-in Microsoft Access (which the runs above use
# too), the dialog-answering helper and their tests.
include(${CMAKE_SOURCE_DIR}/tests/e2e/e2e.cmake)
