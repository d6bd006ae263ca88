# The packaging's lists of the patch formats, written from the formats' rows
# (cmake/patch_formats.cmake) into the templates beside this file, so that a new format needs its
# row and nothing here. The lists land in TORVEX2_FORMAT_LISTS, laid out as packaging/ is; the
# install rules, the installer and the tests take them from there. Every build writes all of them,
# so the test that holds them to the table of formats runs in every build.
set(TORVEX2_FORMAT_LISTS ${PROJECT_BINARY_DIR}/packaging)
set(torvex2_format_templates ${CMAKE_CURRENT_LIST_DIR})

# The values of one field of the rows ids, each once, in row order.
function(torvex2_field_of_rows field out)
  set(values)
  foreach(id IN LISTS ARGN)
    list(APPEND values ${TORVEX2_FORMAT_${id}_${field}})
  endforeach()
  list(REMOVE_DUPLICATES values)
  set(${out} ${values} PARENT_SCOPE)
endfunction()

# The MIME types of the rows, each once, in row order: two formats may share one (APS N64, GBA).
function(torvex2_distinct_mime_types out)
  torvex2_field_of_rows(MIME types ${TORVEX2_PATCH_FORMATS})
  set(${out} ${types} PARENT_SCOPE)
endfunction()

# The ids of the rows of one MIME type, in row order; the first one names the type.
function(torvex2_rows_of_type type out)
  set(ids)
  foreach(id IN LISTS TORVEX2_PATCH_FORMATS)
    if(TORVEX2_FORMAT_${id}_MIME STREQUAL type)
      list(APPEND ids ${id})
    endif()
  endforeach()
  set(${out} ${ids} PARENT_SCOPE)
endfunction()

# The extensions of one MIME type's rows, each once.
function(torvex2_extensions_of_type type out)
  torvex2_rows_of_type(${type} ids)
  torvex2_field_of_rows(EXTENSIONS extensions ${ids})
  set(${out} ${extensions} PARENT_SCOPE)
endfunction()

function(torvex2_xml_escaped text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(torvex2_write_desktop_entry)
  torvex2_distinct_mime_types(types)
  # The desktop entry's lists end each item with a semicolon, the last one too.
  list(JOIN types ";" TORVEX2_DESKTOP_MIME_TYPES)
  string(APPEND TORVEX2_DESKTOP_MIME_TYPES ";")
  configure_file(${torvex2_format_templates}/torvex2.desktop.in ${TORVEX2_FORMAT_LISTS}/torvex2.desktop @ONLY)
endfunction()

function(torvex2_write_metainfo)
  torvex2_distinct_mime_types(types)
  list(TRANSFORM types REPLACE "(.+)" "    <mediatype>\\1</mediatype>")
  list(JOIN types "\n" TORVEX2_METAINFO_MEDIATYPES)
  configure_file(${torvex2_format_templates}/example.torvex2.Torvex2.metainfo.xml.in
    ${TORVEX2_FORMAT_LISTS}/example.torvex2.Torvex2.metainfo.xml @ONLY)
endfunction()

# One <mime-type> of the shared MIME database's package format. A first-bytes value keeps the row's
# C escapes (\xD6): the database reads a string value's escapes the same way.
function(torvex2_mime_type_entry type out)
  torvex2_rows_of_type(${type} ids)
  list(GET ids 0 first)
  torvex2_xml_escaped("${TORVEX2_FORMAT_${first}_TYPE_EN}" comment_en)
  torvex2_xml_escaped("${TORVEX2_FORMAT_${first}_TYPE_TH}" comment_th)
  set(entry "  <mime-type type=\"${type}\">\n    <comment>${comment_en}</comment>\n")
  string(APPEND entry "    <comment xml:lang=\"th\">${comment_th}</comment>\n")
  set(matches)
  foreach(id IN LISTS ids)
    if(NOT TORVEX2_FORMAT_${id}_MAGIC STREQUAL "")
      torvex2_xml_escaped("${TORVEX2_FORMAT_${id}_MAGIC}" magic)
      list(APPEND matches "      <match type=\"string\" value=\"${magic}\" offset=\"0\"/>\n")
    endif()
  endforeach()
  if(matches)
    list(REMOVE_DUPLICATES matches)
    list(JOIN matches "" matches)
    string(APPEND entry "    <magic>\n${matches}    </magic>\n")
  endif()
  torvex2_extensions_of_type(${type} extensions)
  foreach(extension IN LISTS extensions)
    string(APPEND entry "    <glob pattern=\"*.${extension}\"/>\n")
  endforeach()
  string(APPEND entry "  </mime-type>")
  set(${out} "${entry}" PARENT_SCOPE)
endfunction()

function(torvex2_write_mime_package)
  torvex2_distinct_mime_types(types)
  set(entries)
  foreach(type IN LISTS types)
    torvex2_mime_type_entry(${type} entry)
    list(APPEND entries "${entry}")
  endforeach()
  list(JOIN entries "\n" TORVEX2_MIME_TYPE_ENTRIES)
  configure_file(${torvex2_format_templates}/torvex2-mime.xml.in ${TORVEX2_FORMAT_LISTS}/torvex2-mime.xml @ONLY)
endfunction()

# Only the formats Torvex2 makes: --format names what to make.
function(torvex2_write_completion)
  set(words)
  foreach(id IN LISTS TORVEX2_PATCH_FORMATS)
    if(TORVEX2_FORMAT_${id}_MADE)
      list(APPEND words ${TORVEX2_FORMAT_${id}_WORD})
    endif()
  endforeach()
  list(JOIN words " " TORVEX2_MADE_FORMAT_WORDS)
  configure_file(${torvex2_format_templates}/completion/torvex2-cli.in
    ${TORVEX2_FORMAT_LISTS}/completion/torvex2-cli @ONLY)
endfunction()

# The installer's name of a MIME type's file type: application/x-aps-patch gives Aps, hence the
# ProgID Torvex2.ApsPatch, which is in users' registries and so must not change.
function(torvex2_installer_type_name type out)
  if(NOT type MATCHES "^application/x-([a-z0-9]+)-patch$")
    message(FATAL_ERROR "patch_formats.def: MIME type ${type} is not application/x-<name>-patch, "
      "of which the installer's ProgID Torvex2.<Name>Patch is made")
  endif()
  string(SUBSTRING ${CMAKE_MATCH_1} 0 1 head)
  string(SUBSTRING ${CMAKE_MATCH_1} 1 -1 tail)
  string(TOUPPER ${head} head)
  set(${out} ${head}${tail} PARENT_SCOPE)
endfunction()

# A string for makensis, where "$" starts a variable.
function(torvex2_nsis_escaped text out)
  string(REPLACE "$" "$$" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(torvex2_write_installer_types)
  torvex2_distinct_mime_types(types)
  set(prog_ids)
  set(file_types)
  set(associate)
  set(dissociate)
  set(extensions_seen)
  foreach(type IN LISTS types)
    torvex2_installer_type_name(${type} name)
    string(TOUPPER ${name} define)
    torvex2_rows_of_type(${type} ids)
    list(GET ids 0 first)
    torvex2_nsis_escaped("${TORVEX2_FORMAT_${first}_TYPE_EN}" type_en)
    torvex2_nsis_escaped("${TORVEX2_FORMAT_${first}_TYPE_TH}" type_th)
    list(APPEND prog_ids "!define ${define}_PROG_ID \"Torvex2.${name}Patch\"")
    list(APPEND file_types "LangString ${name}FileType \${LANG_ENGLISH} \"${type_en}\""
      "LangString ${name}FileType \${LANG_THAI} \"${type_th}\"")
    torvex2_extensions_of_type(${type} extensions)
    # An extension opens one file type: the first type that claims it keeps it.
    if(extensions_seen)
      list(REMOVE_ITEM extensions ${extensions_seen})
    endif()
    list(APPEND extensions_seen ${extensions})
    foreach(extension IN LISTS extensions)
      list(APPEND associate "  !insertmacro Associate ${extension} \${${define}_PROG_ID} \"$(${name}FileType)\"")
      list(APPEND dissociate "  !insertmacro Dissociate ${extension} \${${define}_PROG_ID}")
    endforeach()
  endforeach()
  list(JOIN prog_ids "\n" TORVEX2_NSIS_PROG_IDS)
  list(JOIN file_types "\n" TORVEX2_NSIS_FILE_TYPES)
  list(JOIN associate "\n" TORVEX2_NSIS_ASSOCIATE)
  list(JOIN dissociate "\n" TORVEX2_NSIS_DISSOCIATE)
  configure_file(${torvex2_format_templates}/windows/formats.nsh.in ${TORVEX2_FORMAT_LISTS}/windows/formats.nsh @ONLY)
endfunction()

torvex2_write_desktop_entry()
torvex2_write_metainfo()
torvex2_write_mime_package()
torvex2_write_completion()
torvex2_write_installer_types()
