# Makes the about slides afresh and compares them with the shipped library, so that the shipped
# file is always what its maker makes.
#   -DTOOL=make_aboutbox -DOUT=file -DSHIPPED=support/slds/aboutbox.slb
get_filename_component(out_dir ${OUT} DIRECTORY)
file(REMOVE_RECURSE ${out_dir})
file(MAKE_DIRECTORY ${out_dir})
execute_process(COMMAND ${TOOL} ${OUT} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_aboutbox failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${SHIPPED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "${SHIPPED} is not what make_aboutbox makes: run it again and commit the result")
endif()
