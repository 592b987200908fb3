# The console finds the install tree from where its executable is, so a built tree that is moved
# starts the program on its own support files (the configuration names them) with no alerts.
#   -DPLANX=exe -DSOURCE=source tree -DWORK=dir
file(REMOVE_RECURSE ${WORK})
get_filename_component(exe_dir ${PLANX} DIRECTORY)
get_filename_component(exe_name ${PLANX} NAME)
file(RELATIVE_PATH exe_rel ${SOURCE} ${exe_dir})
file(MAKE_DIRECTORY ${WORK}/moved/${exe_rel})
file(COPY ${PLANX} DESTINATION ${WORK}/moved/${exe_rel})
file(COPY ${SOURCE}/support DESTINATION ${WORK}/moved)
file(WRITE ${WORK}/cfg.scr "NRV_PLANX_CFG\n")
execute_process(COMMAND ${WORK}/moved/${exe_rel}/${exe_name} -s cfg.scr WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REPLACE "/" "\\" moved_dos "C:${WORK}/moved/support")
string(TOUPPER "${moved_dos}" moved_dos)
string(FIND "${out}" "PLANX directory:            \"${moved_dos}\"" own)
string(FIND "${out}" "ALERT" alert)
if(NOT rc EQUAL 0 OR own EQUAL -1 OR NOT alert EQUAL -1)
  message(FATAL_ERROR "the moved console: exit status ${rc}\nstdout:\n${out}\nstderr:\n${err}")
endif()
