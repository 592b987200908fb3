# Runs the console with the program over a fresh copy of the install tree and compares its
# output and exit status with the expected ones.
#   -DPLANX=exe -DSUPPORT=dir -DWORK=dir -DSCRIPT=file -DEXPECTED=file [-DDRAWING=file] [-DOUTPUT=file]
#   [-DEXPECT_RC=n] [-DFILES=dir] [-DAPPS=name;...]
# APPS names stand-in applications loaded beside the program (--app).
# FILES holds the files the run must have written, at their places under WORK.
# OUTPUT is where the drawing is saved (under dxf-out/, where the outside check reads it).
include(${CMAKE_CURRENT_LIST_DIR}/launcher.cmake)
if(NOT DEFINED EXPECT_RC)
  set(EXPECT_RC 0)
endif()
foreach(var PLANXUSER PLANXBLKS PLANXSLDS PLANXDCLS PLANXTMP)
  unset(ENV{${var}})
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SUPPORT} DESTINATION ${WORK})
set(args)
if(DEFINED DRAWING)
  list(APPEND args ${DRAWING})
endif()
if(DEFINED OUTPUT)
  get_filename_component(out_dir ${OUTPUT} DIRECTORY)
  file(MAKE_DIRECTORY ${out_dir})
  file(REMOVE ${OUTPUT})
  list(APPEND args -o ${OUTPUT})
endif()
foreach(app IN LISTS APPS)
  list(APPEND args --app ${app})
endforeach()
execute_process(COMMAND ${LAUNCH} ${PLANX} ${args} --support ${WORK}/support -s ${SCRIPT}
                WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL EXPECT_RC)
  message(FATAL_ERROR "exit status ${rc}, expected ${EXPECT_RC}\nstdout:\n${out}\nstderr:\n${err}")
endif()
# The work folder as the program names it (upper case, backslashes, on drive C:) reads <WORK>, so
# that listings of the install tree do not depend on the build folder.
string(REPLACE "/" "\\" work_dos "C:${WORK}")
string(TOUPPER "${work_dos}" work_dos)
string(REPLACE "${work_dos}" "<WORK>" out "${out}")
# Messages name files as the file system spells them: the work folder reads <WORK> there too.
string(REPLACE "${WORK}" "<WORK>" out "${out}")
file(READ ${EXPECTED} want)
if(NOT out STREQUAL want)
  file(WRITE ${WORK}/actual.out "${out}")
  message(FATAL_ERROR "output differs from ${EXPECTED} (actual in ${WORK}/actual.out):\n${out}")
endif()
if(DEFINED OUTPUT AND NOT EXISTS ${OUTPUT})
  message(FATAL_ERROR "the drawing was not saved to ${OUTPUT}")
endif()
if(DEFINED FILES)
  file(GLOB_RECURSE wanted RELATIVE ${FILES} ${FILES}/*)
  foreach(rel ${wanted})
    if(NOT EXISTS ${WORK}/${rel})
      message(FATAL_ERROR "the run did not write ${rel}")
    endif()
    file(READ ${FILES}/${rel} want)
    file(READ ${WORK}/${rel} got)
    if(NOT got STREQUAL want)
      message(FATAL_ERROR "${rel} differs from ${FILES}/${rel}:\n${got}")
    endif()
  endforeach()
endif()
# With REOPEN_SCRIPT and REOPEN_EXPECTED a second run opens the saved drawing under its own name,
# saves nothing, and its output is compared too. It runs in WORK with the install tree named
# relatively, so that paths in its messages do not depend on the build folder.
if(DEFINED REOPEN_SCRIPT)
  execute_process(COMMAND ${LAUNCH} ${PLANX} ${OUTPUT} --support support -s ${REOPEN_SCRIPT}
                  WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "reopened: exit status ${rc}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  file(READ ${REOPEN_EXPECTED} want)
  if(NOT out STREQUAL want)
    file(WRITE ${WORK}/reopen.out "${out}")
    message(FATAL_ERROR "reopened: output differs from ${REOPEN_EXPECTED} (actual in ${WORK}/reopen.out):\n${out}")
  endif()
endif()
