# The library for other projects, in the "development" component: its headers, the static
# archive, a CMake package (find_package(checkletter CONFIG) gives checkletter::checkletter)
# and a pkg-config module. Included from checkletter/CMakeLists.txt.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(component COMPONENT development)
set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/checkletter)
set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# What the public headers need of their users' compilers.
target_compile_features(checkletter INTERFACE cxx_std_17)

# Plain object code, fit for a shared library: LTO bytecode ties its users to this very
# compiler version, and clang reads none. The programs keep LTO for their own code.
# The build type's own setting, which the top level turns on for Release, comes first.
set_target_properties(checkletter PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF
                                             INTERPROCEDURAL_OPTIMIZATION_RELEASE OFF
                                             POSITION_INDEPENDENT_CODE ON)

install(TARGETS checkletter EXPORT checkletterTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} ${component}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The whole folder, so that every public header is installed as soon as it exists.
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/checkletter
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} ${component})

install(EXPORT checkletterTargets NAMESPACE checkletter:: DESTINATION ${cmake_dir} ${component})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/checkletterConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/checkletterConfig.cmake INSTALL_DESTINATION ${cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/checkletterConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/checkletterConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/checkletterConfigVersion.cmake
        DESTINATION ${cmake_dir} ${component})

# Found relative to the module itself, so that the installed tree can move (DESTDIR, --prefix).
file(RELATIVE_PATH pkgconfig_to_prefix /${pkgconfig_dir} /)
configure_file(${PROJECT_SOURCE_DIR}/cmake/checkletter.pc.in
               ${CMAKE_CURRENT_BINARY_DIR}/checkletter.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/checkletter.pc DESTINATION ${pkgconfig_dir} ${component})
