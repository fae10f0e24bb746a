# The Windows zip: one folder with the programs, the licence and a short guide in Chinese.
# The guide is UTF-8 with a byte-order mark and CRLF line ends: Notepad has read such files
# correctly since Windows XP whatever the system's code page, where GBK reads correctly only on a
# system whose code page is 936.
# CPack needs a UTF-8 locale to put the guide's Chinese name into the zip; the windows build
# preset sets LC_ALL=C.UTF-8 so that the package command works on a system without a locale.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE "${PELORIN_PACKAGING_DIR}/windows/使用说明.txt"
        DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME pelorin-${PROJECT_VERSION}-windows-x64)
