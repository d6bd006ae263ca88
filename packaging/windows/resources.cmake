# torvex2_windows_resources(TARGET DESCRIPTION MANIFEST): gives a Windows program the icon, the
# manifest and a version resource (product, version, description, copyright), which Explorer
# shows in the file's properties.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE TORVEX2_COPYRIGHT REGEX "^Copyright" LIMIT_COUNT 1)
set(TORVEX2_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/torvex2.ico)

function(torvex2_windows_resources target description manifest)
  set(TORVEX2_PROGRAM ${target})
  set(TORVEX2_DESCRIPTION ${description})
  set(TORVEX2_MANIFEST ${manifest})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${TORVEX2_ICON};${manifest}")
  target_sources(${target} PRIVATE ${rc})
endfunction()
