# Runs the console on a script, from the file (MODE script) or piped into standard input
# (MODE stdin), and compares its output and exit status with the expected ones.
#   -DPLANX=exe -DSCRIPT=file -DMODE=script|stdin [-DEXPECTED=file] [-DEXPECT_RC=n]
#   [-DEXPECT_ERR=text] [-DARGS=a;b]
if(NOT DEFINED EXPECT_RC)
  set(EXPECT_RC 0)
endif()
if(MODE STREQUAL "stdin")
  execute_process(COMMAND ${PLANX} ${ARGS} INPUT_FILE ${SCRIPT}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${PLANX} ${ARGS} -s ${SCRIPT}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
endif()
if(NOT rc EQUAL EXPECT_RC)
  message(FATAL_ERROR "exit status ${rc}, expected ${EXPECT_RC}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED EXPECT_ERR)
  string(FIND "${err}" "${EXPECT_ERR}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stderr lacks \"${EXPECT_ERR}\":\n${err}")
  endif()
endif()
if(DEFINED EXPECTED)
  file(READ ${EXPECTED} want)
  if(NOT out STREQUAL want)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/scenario-actual.out "${out}")
    message(FATAL_ERROR "output differs from ${EXPECTED}:\n${out}")
  endif()
endif()
