# The console finds the install tree and the host's data folder from where its executable is, so
# a built tree that is moved starts the program on its own support files (the configuration names
# them) with no alerts, and loads linetypes and converts units from its own data.
#   -DPLANX=exe -DSOURCE=source tree -DWORK=dir
# The executable keeps its place relative to the source tree, which the build may have put
# anywhere (inside the checkout or beside it): the moved executable goes as many folders deep
# under WORK/moved as the way from it to the source tree climbs, and the sources go where that
# way then leads.
file(REMOVE_RECURSE ${WORK})
get_filename_component(exe_dir ${PLANX} DIRECTORY)
get_filename_component(exe_name ${PLANX} NAME)
file(RELATIVE_PATH to_source ${exe_dir} ${SOURCE})
string(REGEX MATCH "^(\\.\\./)*" climb "${to_source}/")
string(REPLACE "../" "up/" moved_exe_rel "${climb}")
set(moved_exe_dir ${WORK}/moved/${moved_exe_rel})
cmake_path(SET moved_source NORMALIZE "${WORK}/moved/${moved_exe_rel}${to_source}")
string(REGEX REPLACE "/$" "" moved_source "${moved_source}")
file(MAKE_DIRECTORY ${moved_exe_dir} ${moved_source}/host)
file(COPY ${PLANX} DESTINATION ${moved_exe_dir})
file(COPY ${SOURCE}/support DESTINATION ${moved_source})
file(COPY ${SOURCE}/host/data DESTINATION ${moved_source}/host)
# A linetype only the moved data folder defines: loading it shows which folder the host read.
file(APPEND ${moved_source}/host/data/acad.lin "*MOVED,Only in the moved tree __ __\nA,0.5,-0.25\n")
# The configuration; a linetype loaded from the host's file; the base unit set to millimetres in
# the settings dialog, which converts from inches with the host's unit table.
file(WRITE ${WORK}/cfg.scr "NRV_PLANX_CFG\nLINETYPE\n_Load\nMOVED\n\n\nNRV_PLANX_VARS\npop1=0\n!accept\n"
                           "(NRV_PLANX_GETVAR \"baseunit\")\n")
execute_process(COMMAND ${moved_exe_dir}/${exe_name} -s cfg.scr WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REPLACE "/" "\\" moved_dos "C:${moved_source}/support")
string(TOUPPER "${moved_dos}" moved_dos)
string(FIND "${out}" "PLANX directory:            \"${moved_dos}\"" own)
string(FIND "${out}" "Linetype MOVED loaded." linetype)
string(FIND "${out}" "\n\"mm\"" unit)
string(FIND "${out}" "ALERT" alert)
if(NOT rc EQUAL 0 OR own EQUAL -1 OR linetype EQUAL -1 OR unit EQUAL -1 OR NOT alert EQUAL -1)
  message(FATAL_ERROR "the moved console: exit status ${rc}\nstdout:\n${out}\nstderr:\n${err}")
endif()
