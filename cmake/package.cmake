# The Debian package a plant installs (scripts/package builds it): the module
# in a private folder of the multiarch library dir, the host and zpl-preview
# on the PATH, the virtual-line tools together in one folder (they find each
# other beside themselves), the documentation in /usr/share/doc/rastro.
# Configure with -DCMAKE_INSTALL_PREFIX=/usr so GNUInstallDirs picks the
# multiarch library dir.
include(GNUInstallDirs)
set(RASTRO_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/rastro)
set(RASTRO_TOOLS_DIR ${RASTRO_MODULE_DIR}/tools)
set(RASTRO_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/rastro)

install(TARGETS rastro LIBRARY DESTINATION ${RASTRO_MODULE_DIR})
install(TARGETS rastro-host zpl-preview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS fake-ecotrace RUNTIME DESTINATION ${RASTRO_TOOLS_DIR})
install(PROGRAMS tools/virtual-line tools/virtual-line-station tools/virtual-reader tools/printer-capture
        DESTINATION ${RASTRO_TOOLS_DIR})

# Debian wants the changelog gzipped, reproducibly (-n: no name or time).
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                   COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog
                           > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(rastro-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES README.md docs/architecture.md docs/operations.md packaging/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${RASTRO_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rastro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "rastro maintainers <rastro@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "traceability control point of a slaughter line")
# cpack makes the Description of the summary and this text.
set(CPACK_PACKAGE_DESCRIPTION "The rastro module (loaded by the plant's host program) with the station of
the first traceability control point, rastro-host to open it on its own,
zpl-preview to draw label pictures, and the virtual-line tools that replay a
line on a virtual screen.")
# dpkg-shlibdeps finds the Qt, ODBC, zint and HTTP libraries the programs link;
# not what they load at run time (the SQL driver) or run (the tools' programs).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-odbc, unixodbc, socat, xdotool, xvfb")
# tools/virtual-line's screenshots use ImageMagick's import.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "imagemagick")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
