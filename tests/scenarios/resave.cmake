# Open, save, open, save: a drawing the program worked on and saved, opened again and saved
# unchanged under its own name, is the same file byte for byte (nothing the program keeps in the
# drawing is made again with new handles).
#   -DPLANX=exe -DSUPPORT=dir -DWORK=dir -DDRAWING=a drawing the program saved
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/first)
get_filename_component(name ${DRAWING} NAME)
set(dwg ${WORK}/${name})
# (under the name it was saved as: the drawing-info record names its drawing)
file(COPY ${DRAWING} DESTINATION ${WORK})
file(COPY ${DRAWING} DESTINATION ${WORK}/first)
file(WRITE ${WORK}/end.scr "END\n")
foreach(round 1 2)
  execute_process(COMMAND ${PLANX} ${dwg} -s ${WORK}/end.scr -o ${dwg} --support ${SUPPORT}
                  WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "save ${round}: exit status ${rc}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first/${name} ${dwg} RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "save ${round} of ${name} differs from the drawing as the program first saved it")
  endif()
endforeach()
