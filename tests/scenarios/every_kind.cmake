# A drawing another DXF library wrote with every kind of entity, opened on the console and saved:
# the outside comparison finds everything as it was (an LWPOLYLINE still an LWPOLYLINE; true
# colours, lineweights and transparency kept), and saving the saved drawing again gives the same
# text. With PROGRAM the program runs on it too (it adds its own record, and loses nothing).
#   -DPLANX=exe [-DPROGRAM=exe] -DPYTHON=python with ezdxf -DCOMPARE=dxfcompare.py -DDRAWING=file
#   -DWORK=dir -DDXF_OUT=dir
include(${CMAKE_CURRENT_LIST_DIR}/launcher.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${DXF_OUT})
file(WRITE ${WORK}/empty.scr "")

function(save console from to)
  execute_process(COMMAND ${LAUNCH} ${console} ${from} -s empty.scr -o ${to} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  string(FIND "${out}" "Warning" warned)
  if(NOT rc EQUAL 0 OR NOT warned EQUAL -1)
    message(FATAL_ERROR "${console} ${from}: exit status ${rc}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
endfunction()

function(compare saved)
  execute_process(COMMAND ${PYTHON} ${COMPARE} ${DRAWING} ${WORK}/${saved} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${saved} is not the drawing read:\n${out}")
  endif()
  file(COPY_FILE ${WORK}/${saved} ${DXF_OUT}/every_kind-${saved})
endfunction()

save(${PLANX} ${DRAWING} once.dxf)
save(${PLANX} once.dxf twice.dxf)
compare(once.dxf)
file(READ ${WORK}/once.dxf once)
file(READ ${WORK}/twice.dxf twice)
if(NOT once STREQUAL twice)
  message(FATAL_ERROR "saving the saved drawing again gives another file")
endif()
if(DEFINED PROGRAM)
  save(${PROGRAM} ${DRAWING} program.dxf)
  compare(program.dxf)
endif()
