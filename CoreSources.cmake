# The show's core, layer by layer, for both builds: the native one
# (CMakeLists.txt, a library per layer) and the web player's
# (web/CMakeLists.txt, one program). MURKWEN_<LAYER>_SOURCES: every .cpp file
# of the layer's folder, absolute paths. A layer includes only its own
# headers and those of the layers listed before it; the native build
# enforces it.
set(MURKWEN_LAYERS draw media effects show)
foreach(layer ${MURKWEN_LAYERS})
  string(TOUPPER ${layer} LAYER)
  file(GLOB MURKWEN_${LAYER}_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${layer}/*.cpp)
endforeach()
