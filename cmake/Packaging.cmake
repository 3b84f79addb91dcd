# make package: a Debian package whose dependencies dpkg-shlibdeps reads off the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME letra-dni)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "letra-dni developers <letra-dni@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control letter of Spanish DNI numbers")
set(CPACK_PACKAGE_DESCRIPTION [[A small window that gives the control letter of a Spanish national
identity document (DNI) number: type the number, press Enter or click
Buscar, and read the letter. Invalid numbers are reported in a message
box.

The package also holds letra-dni-cli, which prints the letters of numbers
given as arguments or on standard input, one per line, for batch work.]])
include(CPack)
