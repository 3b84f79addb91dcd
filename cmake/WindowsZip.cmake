# letra-dni-<version>-win64.zip: both programs with the README and the licence, in one
# folder to unpack anywhere. Built with the programs.
set(zip_name ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(zip_files $<TARGET_FILE:letra-dni-cli> ${PROJECT_SOURCE_DIR}/README.md)
set(zip_targets letra-dni-cli)
if(LETRA_DNI_GUI)
  list(APPEND zip_files $<TARGET_FILE:letra-dni>)
  list(APPEND zip_targets letra-dni)
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  list(APPEND zip_files ${PROJECT_SOURCE_DIR}/LICENSE)
endif()
add_custom_command(OUTPUT ${zip_name}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_name} ${zip_name}.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_name}
  COMMAND ${CMAKE_COMMAND} -E copy ${zip_files} ${zip_name}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip_name}.zip --format=zip ${zip_name}
  DEPENDS ${zip_targets} ${zip_files}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${zip_name}.zip)
