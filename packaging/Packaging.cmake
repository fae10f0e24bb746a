# The release packages, one command each:
#   cmake --build --preset windows --target package   build/windows/pelorin-<version>-windows-x64.zip
#   cmake --build --preset linux --target package     build/linux/pelorin_<version>_amd64.deb
# Each program installs itself (see PELORIN_PROGRAM_DESTINATION); this adds what goes beside
# the programs and describes the package. The version is the project's, the one the Windows
# version resource shows too.
set(PELORIN_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(PELORIN_PACKAGING_GENERATED ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${PELORIN_PACKAGING_GENERATED})

set(CPACK_PACKAGE_NAME pelorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${PELORIN_MAKER_NAME}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "monster appearance code calculator for game servers")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# CPack reads this when it starts: every time it writes into a package is the commit's.
configure_file(${PELORIN_PACKAGING_DIR}/cpack_project_config.cmake.in
               ${PELORIN_PACKAGING_GENERATED}/cpack_project_config.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PELORIN_PACKAGING_GENERATED}/cpack_project_config.cmake)

if(WIN32)
  include(${PELORIN_PACKAGING_DIR}/windows/windows.cmake)
else()
  include(${PELORIN_PACKAGING_DIR}/linux/linux.cmake)
endif()
include(CPack)
