# The Linux install (cmake --install) and the .deb: the programs in bin/, a desktop entry, the
# icon in the hicolor theme, AppStream metainfo, the man page, and the licence and changelog in
# the Debian places.

# The application's id is the maker's domain reversed, as the desktop and AppStream expect.
string(TOLOWER "${PELORIN_MAKER_DOMAIN}" domain)
string(REPLACE "-" "_" domain "${domain}")
string(REPLACE "." ";" domain_parts "${domain}")
list(REVERSE domain_parts)
list(JOIN domain_parts "." reversed_domain)
set(PELORIN_APP_ID "${reversed_domain}.Pelorin")
set(PELORIN_HOMEPAGE "https://${PELORIN_MAKER_DOMAIN}/")
set(PELORIN_SCREENSHOT_URL "https://${PELORIN_MAKER_DOMAIN}/pelorin/screenshot-linux.png" CACHE STRING
    "Where the AppStream metainfo says the screenshot (docs/screenshot-linux.png) is published")
set(PELORIN_CONTACT "Pelorin developers <pelorin@${PELORIN_MAKER_DOMAIN}>")
string(TIMESTAMP PELORIN_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP PELORIN_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(linux_dir ${PELORIN_PACKAGING_DIR}/linux)
set(generated ${PELORIN_PACKAGING_GENERATED})
configure_file(${linux_dir}/pelorin.desktop.in ${generated}/${PELORIN_APP_ID}.desktop @ONLY)
# The picture browser has its own menu entry, under an id of the same family.
set(PELORIN_PICTURES_APP_ID "${PELORIN_APP_ID}.Pictures")
configure_file(${linux_dir}/pelorin-pictures.desktop.in
               ${generated}/${PELORIN_PICTURES_APP_ID}.desktop @ONLY)
configure_file(${linux_dir}/pelorin.metainfo.xml.in ${generated}/${PELORIN_APP_ID}.metainfo.xml
               @ONLY)
configure_file(${linux_dir}/changelog.in ${generated}/changelog @ONLY)
# The copyright file in Debian's machine-readable form, with the licence text of LICENSE.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) [^\n]*\n\n" "" license_text "${license_text}")
string(REGEX REPLACE "\n+$" "" license_text "${license_text}")
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " PELORIN_LICENSE_INDENTED " ${license_text}")
configure_file(${linux_dir}/copyright.in ${generated}/copyright @ONLY)

# Debian wants the changelog and the man pages compressed, without a name or time in the header.
set(man_pages pelorin.1 pelorin-pictures.1 pelorin-archive.1)
foreach(file changelog ${man_pages})
  if(file STREQUAL "changelog")
    set(input ${generated}/${file})
  else()
    set(input ${linux_dir}/${file})
  endif()
  execute_process(COMMAND gzip -9 -n -c ${input} OUTPUT_FILE ${generated}/${file}.gz
                  RESULT_VARIABLE gzip_result)
  if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${input}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
endforeach()

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/pelorin)
install(FILES ${generated}/${PELORIN_APP_ID}.desktop ${generated}/${PELORIN_PICTURES_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${PELORIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/hicolor/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PELORIN_APP_ID}.png)
endforeach()
list(TRANSFORM man_pages APPEND .gz)
list(TRANSFORM man_pages PREPEND ${generated}/)
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${generated}/copyright ${generated}/changelog.gz DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "${PELORIN_CONTACT}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PELORIN_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION [[
Pelorin works out a monster's appearance code for the monster database of a
game server of your own: type the number of the client's picture archive and
the index of one of the monster's pictures, and copy the code from the result
box into the monster's APPR field. pelorin-pictures shows the client's monster
pictures and gives the code of the picture you click, and pelorin-archive reads
the archives and gives codes from the command line.]])
# The libraries come from dpkg-shlibdeps (Debian's libqt6gui6 brings Qt's X11 platform plugin);
# the Chinese fonts the window is drawn in are not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming, fonts-arphic-ukai, fonts-wqy-zenhei")
# The website is opened through xdg-open; Qt's own translations put the picture browser's file
# and folder dialogs in Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
