# GoogleTest built from its sources with the project's compiler, for a cross
# build where no GoogleTest for the target system is installed. It names its
# targets as an installed GoogleTest does (GTest::gtest, GTest::gtest_main),
# so the test folders link them the same way.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${CORVINA_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

if(WIN32)
  # Every test program gets the crash handling of this file; see there.
  target_sources(gtest_main INTERFACE ${PROJECT_SOURCE_DIR}/tests/support/windows_crash_exit.cpp)
endif()
