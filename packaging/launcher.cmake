# Writes the `murkwen` launcher (murkwen.sh.in) for an install prefix, its
# folders quoted for the shell whatever they hold: '...', each ' inside
# written '\''. Included by packaging/CMakeLists.txt, and a script of its own
# for the tests:
#   cmake -DPREFIX=DIR -DOUTPUT=FILE -P packaging/launcher.cmake
function(murkwen_write_launcher prefix output)
  string(REPLACE "'" "'\\''" quoted "${prefix}")
  set(MURKWEN_SHARE_DIR_QUOTED "'${quoted}/share/games/murkwen'")
  set(MURKWEN_LIB_DIR_QUOTED "'${quoted}/lib/games/murkwen'")
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/murkwen.sh.in ${output} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  murkwen_write_launcher("${PREFIX}" "${OUTPUT}")
endif()
