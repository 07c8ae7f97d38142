# The Debian package strivon_<version>_<arch>.deb (scripts/package.sh): what
# "cmake --install" puts under /usr, Depends from dpkg-shlibdeps, and the
# maintainer scripts that reload the udev rules.

# "install" and CPack install what is built, without building the whole tree
# first (tests, tools and benchmarks are not part of the package).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME strivon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The summary does not repeat the package's name (lintian).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "desktop program of the Strivon 300, 500 and 700 GPS training watches")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The project has no public address yet: the reserved domain stands in.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Strivon 300 <strivon@strivon.example>")
# The long description, under the summary.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Strivon 300 is the desktop program of the Strivon 300, 500 and 700 GPS
training watches (French user interface): it finds the watch on its
USB-serial cable, receives its outings and waypoints, keeps them in local
databases, lists them with sorting, filters and totals, draws a track over
a map with its altitude profile, exchanges TXT, KML, GPX and CSV files and
corrects altitudes through an online elevation service.
.
The package holds the program, strivon-cli (a command-line companion), the
menu entry and the udev rule of the watch's cable.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qt6-wayland: the program runs as a native client of a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-translations-l10n, qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/debian/postinst ${CMAKE_CURRENT_LIST_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The documents Debian wants of every package, in /usr/share/doc/strivon: the
# licence in the machine-readable copyright format and the changelog,
# compressed as dpkg expects.
include(GNUInstallDirs)
set(strivon_changelog ${PROJECT_BINARY_DIR}/debian/changelog)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog ${strivon_changelog} COPYONLY)
add_custom_command(OUTPUT ${strivon_changelog}.gz
    COMMAND gzip -9nfk ${strivon_changelog}
    DEPENDS ${strivon_changelog}
    VERBATIM)
add_custom_target(documents_paquet ALL DEPENDS ${strivon_changelog}.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${strivon_changelog}.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/strivon)

include(CPack)
