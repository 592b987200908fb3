# Makes the host's acad slide library afresh from its pattern file and compares it with the
# shipped one, so that the shipped file is always what its maker makes.
#   -DTOOL=make_acad_slb -DPATTERNS=host/data/acad.pat -DOUT=file -DSHIPPED=host/data/acad.slb
get_filename_component(out_dir ${OUT} DIRECTORY)
file(REMOVE_RECURSE ${out_dir})
file(MAKE_DIRECTORY ${out_dir})
execute_process(COMMAND ${TOOL} ${PATTERNS} ${OUT} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_acad_slb failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${SHIPPED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "${SHIPPED} is not what make_acad_slb makes: run it again and commit the result")
endif()
