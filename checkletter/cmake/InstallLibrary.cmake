# The library for other projects, in the "development" component: its headers, the static
# archive, a CMake package (find_package(checkletter CONFIG) gives checkletter::checkletter)
# and a pkg-config module. Included from checkletter/CMakeLists.txt, which sets
# checkletter_sources and checkletter_version.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(component COMPONENT development)
set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/checkletter)
set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Plain position-independent code, fit for a shared library, without LTO (why: see
# checkletter/CMakeLists.txt), whatever the build type's own setting, which the top level
# turns on for Release.
add_library(checkletter_package STATIC ${checkletter_sources})
add_library(checkletter::checkletter ALIAS checkletter_package)
set_target_properties(checkletter_package PROPERTIES
  OUTPUT_NAME checkletter EXPORT_NAME checkletter
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/package
  INTERPROCEDURAL_OPTIMIZATION OFF INTERPROCEDURAL_OPTIMIZATION_RELEASE OFF
  POSITION_INDEPENDENT_CODE ON VERSION ${checkletter_version})
target_include_directories(checkletter_package
  PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_LIST_DIR}/../include>)
target_link_libraries(checkletter_package
  PRIVATE $<BUILD_INTERFACE:$<TARGET_NAME_IF_EXISTS:letra_dni_build_flags>>)
# What the sources need, and what the public headers need of their users' compilers.
target_compile_features(checkletter_package PRIVATE cxx_std_20 INTERFACE cxx_std_17)

install(TARGETS checkletter_package EXPORT checkletterTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} ${component}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The whole folder, so that every public header is installed as soon as it exists.
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/../include/checkletter
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} ${component})

install(EXPORT checkletterTargets NAMESPACE checkletter:: DESTINATION ${cmake_dir} ${component})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/checkletterConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/checkletterConfig.cmake INSTALL_DESTINATION ${cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/checkletterConfigVersion.cmake
  VERSION ${checkletter_version} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/checkletterConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/checkletterConfigVersion.cmake
        DESTINATION ${cmake_dir} ${component})

# Found relative to the module itself, so that the installed tree can move (DESTDIR, --prefix).
file(RELATIVE_PATH pkgconfig_to_prefix /${pkgconfig_dir} /)
configure_file(${CMAKE_CURRENT_LIST_DIR}/checkletter.pc.in
               ${CMAKE_CURRENT_BINARY_DIR}/checkletter.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/checkletter.pc DESTINATION ${pkgconfig_dir} ${component})
