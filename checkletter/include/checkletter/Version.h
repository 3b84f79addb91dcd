#pragma once

// The library's version, for code that must tell releases apart, and letra-dni's: the one
// place it is written. The build reads it from here (checkletter/cmake/Version.cmake) for
// the library, the programs and their packages.
#define CHECKLETTER_VERSION_MAJOR 1
#define CHECKLETTER_VERSION_MINOR 0
#define CHECKLETTER_VERSION_PATCH 0
