# The media table (media/MediaTable.def) read for the build: the names of
# the files the media generator writes and the players load.
#
#   include(<root>/media/MediaTable.cmake)
#
# sets, in the caller's scope:
#   MURKWEN_MEDIA_PICTURES     the catalogue's pictures and the glyph sheet
#   MURKWEN_MEDIA_MUSIC        the music track
#   MURKWEN_MEDIA_FILES        all of them, in the table's order
# and makes CMake configure again when the table changes. Every line that
# names a kind of row, comments and preprocessor lines aside, must be a row
# as the table writes them; anything else stops the configuration, so no row
# is ever skipped unseen.
set(MURKWEN_MEDIA_TABLE ${CMAKE_CURRENT_LIST_DIR}/MediaTable.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MURKWEN_MEDIA_TABLE})
file(STRINGS ${MURKWEN_MEDIA_TABLE} _murkwen_media_rows REGEX "MEDIA_(PICTURE|GLYPH_SHEET|MUSIC)")
list(FILTER _murkwen_media_rows EXCLUDE REGEX "^[ \t]*(//|#)")
set(MURKWEN_MEDIA_PICTURES)
set(MURKWEN_MEDIA_MUSIC)
set(MURKWEN_MEDIA_FILES)
foreach(_row IN LISTS _murkwen_media_rows)
  if(NOT _row MATCHES "^MEDIA_(PICTURE|GLYPH_SHEET|MUSIC)\\([A-Za-z][A-Za-z0-9]*, \"([A-Za-z0-9_]+\\.(png|ogg))\"\\)$")
    message(FATAL_ERROR "${MURKWEN_MEDIA_TABLE}: a row the build cannot read: ${_row}")
  endif()
  set(_kind ${CMAKE_MATCH_1})
  set(_file ${CMAKE_MATCH_2})
  list(APPEND MURKWEN_MEDIA_FILES ${_file})
  if(_kind STREQUAL "MUSIC")
    list(APPEND MURKWEN_MEDIA_MUSIC ${_file})
  else()
    list(APPEND MURKWEN_MEDIA_PICTURES ${_file})
  endif()
endforeach()
list(LENGTH MURKWEN_MEDIA_MUSIC _count)
if(NOT MURKWEN_MEDIA_PICTURES OR NOT _count EQUAL 1)
  message(FATAL_ERROR "${MURKWEN_MEDIA_TABLE}: the build wants pictures and exactly one music track")
endif()
