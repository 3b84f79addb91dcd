# Sets checkletter_version (such as 1.0.0) from include/checkletter/Version.h, the one place
# the version is written: the library, the programs and the packages all read it from there.
set(version_header ${CMAKE_CURRENT_LIST_DIR}/../include/checkletter/Version.h)
# A new version configures the build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${version_header})
file(STRINGS ${version_header} version_lines
     REGEX "^#define CHECKLETTER_VERSION_[A-Z]+ [0-9]+$")
set(checkletter_version)
foreach(line IN LISTS version_lines)
  string(REGEX REPLACE ".* " "" number "${line}")
  list(APPEND checkletter_version ${number})
endforeach()
list(JOIN checkletter_version . checkletter_version)
