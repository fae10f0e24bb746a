# Two builds of one commit give the same bytes: no source or build folder and no build time end
# up in a program or a package.
#
# PELORIN_SOURCE_DATE_EPOCH is the time every dated thing in the packages carries: the
# SOURCE_DATE_EPOCH of the environment when set, else the time of the checked-out commit.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(PELORIN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE PELORIN_SOURCE_DATE_EPOCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT PELORIN_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    string(TIMESTAMP PELORIN_SOURCE_DATE_EPOCH "%s" UTC)
    message(STATUS "Not a git checkout: the packages carry today's date")
  endif()
  # string(TIMESTAMP) and the tools that configure starts read it from here.
  set(ENV{SOURCE_DATE_EPOCH} "${PELORIN_SOURCE_DATE_EPOCH}")
endif()

# Debug information and __FILE__ name files relative to the source and build folders (the build
# folder, inside the source folder, comes last so that it wins).
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")

# A Windows program's header holds a link time unless told otherwise.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-Wl,--no-insert-timestamp)
endif()
