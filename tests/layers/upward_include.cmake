# cmake -DBUILD=DIR -DPROBES=lower:upper:header;... -P upward_include.cmake
# Builds each probe target layer_probe_LOWER (a source of layer LOWER that
# includes HEADER of the layer UPPER above it) and passes only if every one
# fails to compile for want of that header.
foreach(probe ${PROBES})
  string(REPLACE ":" ";" parts ${probe})
  list(GET parts 0 lower)
  list(GET parts 2 header)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target layer_probe_${lower}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0)
    message(FATAL_ERROR "${lower}/ compiled an include of ${header}")
  endif()
  string(FIND "${output}" "${header}: No such file or directory" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the ${lower}/ probe failed otherwise than on ${header}:\n${output}")
  endif()
  message(STATUS "ok: ${lower}/ cannot include ${header}")
endforeach()
