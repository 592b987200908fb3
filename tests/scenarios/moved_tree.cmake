# The console finds the install tree and the host's data folder from where its executable is, so
# a built tree that is moved starts the program on its own support files (the configuration names
# them) with no alerts, and loads linetypes and converts units from its own data.
#   -DPLANX=exe -DSOURCE=source tree -DWORK=dir
file(REMOVE_RECURSE ${WORK})
get_filename_component(exe_dir ${PLANX} DIRECTORY)
get_filename_component(exe_name ${PLANX} NAME)
file(RELATIVE_PATH exe_rel ${SOURCE} ${exe_dir})
file(MAKE_DIRECTORY ${WORK}/moved/${exe_rel})
file(COPY ${PLANX} DESTINATION ${WORK}/moved/${exe_rel})
file(COPY ${SOURCE}/support DESTINATION ${WORK}/moved)
file(COPY ${SOURCE}/host/data DESTINATION ${WORK}/moved/host)
# A linetype only the moved data folder defines: loading it shows which folder the host read.
file(APPEND ${WORK}/moved/host/data/acad.lin "*MOVED,Only in the moved tree __ __\nA,0.5,-0.25\n")
# The configuration; a linetype loaded from the host's file; the base unit set to millimetres in
# the settings dialog, which converts from inches with the host's unit table.
file(WRITE ${WORK}/cfg.scr "NRV_PLANX_CFG\nLINETYPE\n_Load\nMOVED\n\n\nNRV_PLANX_VARS\npop1=0\n!accept\n"
                           "(NRV_PLANX_GETVAR \"baseunit\")\n")
execute_process(COMMAND ${WORK}/moved/${exe_rel}/${exe_name} -s cfg.scr WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REPLACE "/" "\\" moved_dos "C:${WORK}/moved/support")
string(TOUPPER "${moved_dos}" moved_dos)
string(FIND "${out}" "PLANX directory:            \"${moved_dos}\"" own)
string(FIND "${out}" "Linetype MOVED loaded." linetype)
string(FIND "${out}" "\n\"mm\"" unit)
string(FIND "${out}" "ALERT" alert)
if(NOT rc EQUAL 0 OR own EQUAL -1 OR linetype EQUAL -1 OR unit EQUAL -1 OR NOT alert EQUAL -1)
  message(FATAL_ERROR "the moved console: exit status ${rc}\nstdout:\n${out}\nstderr:\n${err}")
endif()
