# make package: two Debian packages, the program (letra-dni) and the library for other
# projects (libcheckletter-dev). dpkg-shlibdeps reads the program's dependencies off its
# binaries; what it cannot see is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME letra-dni)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's description begins with its own summary line. CPackDeb puts this summary
# before both unless it is CPack's default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "letra-dni developers <letra-dni@example.org>")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME letra-dni)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
# Qt loads its X11 platform plugin at run time, so no library names it; without it the
# window cannot open.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS qt6-qpa-plugins)
# The toolkit's own words (the field's context menu, the box's button) in the user's language.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION [[control letter of Spanish DNI numbers
A small window that gives the control letter of a Spanish national
identity document (DNI) number: type the number, press Enter or click
Buscar, and read the letter. Invalid numbers are reported in a message
box.

The package also holds letra-dni-cli, which prints the letters of numbers
given as arguments or on standard input, one per line, for batch work, and
checks or completes whole Spanish IDs (DNI, NIE, K/L/M and entity NIFs).]])

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libcheckletter-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION [[Spanish DNI letters and ID checks, static C++ library
The checkletter library gives the control letter of a Spanish DNI number,
and normalizes, checks and completes whole Spanish IDs: DNI, NIE, the
K/L/M personal NIFs and the NIFs of entities. It has no dependencies.

This package holds its headers, the static library, a CMake package
(find_package(checkletter CONFIG) gives checkletter::checkletter) and a
pkg-config module.]])
include(CPack)
