# What Windows users get: letra-dni-<version>-win64.zip, both programs with README.txt and
# LICENSE.txt in one folder to unpack anywhere, and letra-dni-<version>-win64.msi, the
# per-user installer of the same files. Built with the programs.
set(package_name ${PROJECT_NAME}-${PROJECT_VERSION}-win64)

# The documents with Windows' line ends, so that any editor shows their lines.
set(readme ${CMAKE_BINARY_DIR}/README.txt)
set(licence ${CMAKE_BINARY_DIR}/LICENSE.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${readme} @ONLY
               NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${licence} @ONLY NEWLINE_STYLE CRLF)

set(zip_files $<TARGET_FILE:letra-dni-cli> ${readme} ${licence})
set(zip_targets letra-dni-cli)
if(LETRA_DNI_GUI)
  list(APPEND zip_files $<TARGET_FILE:letra-dni>)
  list(APPEND zip_targets letra-dni)
endif()
add_custom_command(OUTPUT ${package_name}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_name} ${package_name}.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_name}
  COMMAND ${CMAKE_COMMAND} -E copy ${zip_files} ${package_name}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${package_name}.zip --format=zip ${package_name}
  DEPENDS ${zip_targets} ${zip_files}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${package_name}.zip)

# The installer puts the window in the Start menu, so it comes with the window only.
if(LETRA_DNI_GUI)
  find_program(WIXL wixl REQUIRED)
  set(wxs ${PROJECT_SOURCE_DIR}/packaging/windows/letra-dni.wxs)
  set(icon ${CMAKE_BINARY_DIR}/ui/win32/MAINICON.ico)
  # The installer's custom actions for the folders it makes above a chosen folder: Windows'
  # own DLLs only, and no C runtime.
  add_library(made_folders MODULE ${PROJECT_SOURCE_DIR}/packaging/windows/MadeFolders.cpp)
  target_compile_definitions(made_folders PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN)
  target_link_options(made_folders PRIVATE -nostdlib -Wl,-e,DllEntry -s)
  target_link_libraries(made_folders PRIVATE kernel32 msi letra_dni_build_flags)
  # An installer of these files that calls itself `version`.
  function(add_installer output version)
    # wixl takes the files' paths relative to the folder it runs in.
    set(here ${CMAKE_BINARY_DIR})
    add_custom_command(OUTPUT ${output}
      COMMAND ${WIXL} --arch x64 --output ${output} --define Version=${version}
              --define WindowExe=$<PATH:RELATIVE_PATH,$<TARGET_FILE:letra-dni>,${here}>
              --define CliExe=$<PATH:RELATIVE_PATH,$<TARGET_FILE:letra-dni-cli>,${here}>
              --define Readme=$<PATH:RELATIVE_PATH,${readme},${here}>
              --define Licence=$<PATH:RELATIVE_PATH,${licence},${here}>
              --define Icon=$<PATH:RELATIVE_PATH,${icon},${here}>
              --define MadeFolders=$<PATH:RELATIVE_PATH,$<TARGET_FILE:made_folders>,${here}>
              ${wxs}
      DEPENDS letra-dni letra-dni-cli mainicon made_folders ${wxs} ${readme} ${licence} ${icon}
      WORKING_DIRECTORY ${here}
      VERBATIM)
  endfunction()
  add_installer(${CMAKE_BINARY_DIR}/${package_name}.msi ${PROJECT_VERSION})
  add_custom_target(windows_msi ALL DEPENDS ${CMAKE_BINARY_DIR}/${package_name}.msi)
  # The tests upgrade from an older version to this one, and from this one to a rebuild of
  # it, which has a product code of its own.
  if(BUILD_TESTING)
    set(older_msi ${CMAKE_BINARY_DIR}/tests/windows/${PROJECT_NAME}-0.9.0-older.msi)
    add_installer(${older_msi} 0.9.0)
    set(rebuilt_msi ${CMAKE_BINARY_DIR}/tests/windows/${package_name}-rebuilt.msi)
    add_installer(${rebuilt_msi} ${PROJECT_VERSION})
    add_custom_target(windows_msi_older ALL DEPENDS ${older_msi} ${rebuilt_msi})
  endif()
endif()
