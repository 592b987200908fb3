# Makes shipped support data afresh with its tool and compares it with the committed files, so
# that what is shipped is always what its maker makes.
#   -DTOOL=<program> -DOUT=<fresh folder> -DSHIPPED=<folder under support/> [-DFILES=a;b;...]
#   [-DTOOL_ARG=<what the tool writes>, or a list of its arguments]
# The tool is run with TOOL_ARG (by default OUT) as its argument and makes its files in OUT. With
# FILES only those files are compared; without, the shipped folder must hold exactly the files
# the tool makes.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
if(NOT DEFINED TOOL_ARG)
  set(TOOL_ARG ${OUT})
endif()
execute_process(COMMAND ${TOOL} ${TOOL_ARG} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed (${rc}): ${err}")
endif()
get_filename_component(maker ${TOOL} NAME)
file(GLOB made RELATIVE ${OUT} ${OUT}/*)
if(FILES)
  set(expected ${FILES})
else()
  file(GLOB expected RELATIVE ${SHIPPED} ${SHIPPED}/*)
endif()
list(SORT made)
list(SORT expected)
if(NOT made STREQUAL expected)
  message(FATAL_ERROR "${SHIPPED} does not hold the files ${maker} makes: run it again and commit the result\n"
                      "made: ${made}\nshipped: ${expected}")
endif()
foreach(f IN LISTS made)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${f} ${SHIPPED}/${f} RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "${SHIPPED}/${f} is not what ${maker} makes: run it again and commit the result")
  endif()
endforeach()
