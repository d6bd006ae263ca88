# The rows of engine/patch_formats.def, for the build: TORVEX2_PATCH_FORMATS lists the formats'
# ids in the table's order, and TORVEX2_FORMAT_<id>_<FIELD> holds each field of a row (FOLDER,
# NAME, WORD, TYPES_EN, TYPES_TH, TYPE_EN, TYPE_TH, MAGIC, EXTENSIONS, MIME, MADE, TELLS_FILE,
# TURNS_BACK, METADATA; EXTENSIONS a list of one or two). The compiler reads the same rows, so the
# two cannot part.
set(torvex2_format_fields FOLDER NAME WORD TYPES_EN TYPES_TH TYPE_EN TYPE_TH MAGIC EXTENSION SECOND_EXTENSION
  MIME MADE TELLS_FILE TURNS_BACK METADATA)
set(torvex2_format_rows ${PROJECT_SOURCE_DIR}/engine/patch_formats.def)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${torvex2_format_rows})
file(STRINGS ${torvex2_format_rows} torvex2_rows REGEX "^PATCH_FORMAT\\(" ENCODING UTF-8)
set(TORVEX2_PATCH_FORMATS)
foreach(row IN LISTS torvex2_rows)
  string(REGEX REPLACE "^PATCH_FORMAT\\((.*)\\)$" "\\1" inner "${row}")
  # A field is a quoted string (no quote or comma inside) or a bare word.
  string(REGEX MATCHALL "\"[^\"]*\"|[^, \"]+" fields "${inner}")
  list(LENGTH fields count)
  if(NOT count EQUAL 16)
    message(FATAL_ERROR "patch_formats.def: a row of ${count} fields, not 16: ${row}")
  endif()
  list(POP_FRONT fields id)
  list(APPEND TORVEX2_PATCH_FORMATS ${id})
  foreach(field IN LISTS torvex2_format_fields)
    list(POP_FRONT fields value)
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" value "${value}")
    set(TORVEX2_FORMAT_${id}_${field} "${value}")
  endforeach()
  set(TORVEX2_FORMAT_${id}_EXTENSIONS ${TORVEX2_FORMAT_${id}_EXTENSION})
  if(NOT TORVEX2_FORMAT_${id}_SECOND_EXTENSION STREQUAL "")
    list(APPEND TORVEX2_FORMAT_${id}_EXTENSIONS ${TORVEX2_FORMAT_${id}_SECOND_EXTENSION})
  endif()
endforeach()
