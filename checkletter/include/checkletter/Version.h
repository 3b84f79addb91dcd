#pragma once

// The library's version, for code that must tell releases apart. The build reads it from
// here, and letra-dni's own build stops if its version differs.
#define CHECKLETTER_VERSION_MAJOR 1
#define CHECKLETTER_VERSION_MINOR 0
#define CHECKLETTER_VERSION_PATCH 0
