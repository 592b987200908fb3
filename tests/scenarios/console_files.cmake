# The console's files under bad input and odd targets: each case gives its exit status and one
# clear message, and loses nothing (the files it must not touch keep their contents).
#   -DPLANX=exe -DWORK=dir -DDRAWING=a DXF to start from -DDXF_OUT=dir
# Runs in WORK; the drawings it saves are copied to DXF_OUT for the outside check.
include(${CMAKE_CURRENT_LIST_DIR}/launcher.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/folder.dxf ${WORK}/real)
file(COPY_FILE ${DRAWING} ${WORK}/plan.dxf)
file(WRITE ${WORK}/keep.dxf "the user's drawing\n")
file(WRITE ${WORK}/keep.ref "the user's drawing\n")
file(WRITE ${WORK}/hello.scr "TA_HELLO\n")
file(WRITE ${WORK}/naming.scr "(getvar \"dwgname\")\nSAVE\n(getvar \"dwgname\")\n")
file(WRITE ${WORK}/open_folder.scr "LAYER\nMake\nUNSAVED\n\nOPEN folder.dxf\nTA_HELLO\n")

# run(NAME RC rc [ERR text] [OUT text] [NO_OUT text] ARGS args...): runs the console in WORK.
function(run name)
  cmake_parse_arguments(C "" "RC;ERR;OUT;NO_OUT" "ARGS" ${ARGN})
  execute_process(COMMAND ${LAUNCH} ${PLANX} ${C_ARGS} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(where "${name}: planx ${C_ARGS}\nstdout:\n${out}\nstderr:\n${err}")
  if(NOT rc EQUAL C_RC)
    message(FATAL_ERROR "${where}\nexit status ${rc}, expected ${C_RC}")
  endif()
  if(DEFINED C_ERR)
    string(FIND "${err}" "${C_ERR}" at)
    string(REGEX MATCHALL "\n" lines "${err}")
    list(LENGTH lines count)
    if(at EQUAL -1 OR NOT count EQUAL 1)
      message(FATAL_ERROR "${where}\nstderr is not the one line \"${C_ERR}\"")
    endif()
  endif()
  if(DEFINED C_OUT)
    string(FIND "${out}" "${C_OUT}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${where}\nstdout lacks \"${C_OUT}\"")
    endif()
  endif()
  if(DEFINED C_NO_OUT)
    string(FIND "${out}" "${C_NO_OUT}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${where}\nstdout has \"${C_NO_OUT}\"")
    endif()
  endif()
endfunction()

function(expect_same a b why)
  file(SHA256 ${WORK}/${a} ha)
  file(SHA256 ${b} hb)
  if(NOT ha STREQUAL hb)
    message(FATAL_ERROR "${why}: ${a} changed")
  endif()
endfunction()

function(expect_missing path why)
  if(EXISTS ${WORK}/${path})
    message(FATAL_ERROR "${why}: ${path} was written")
  endif()
endfunction()

run(help RC 0 OUT "usage: planx" ARGS --help)
run(version RC 0 OUT "planx 13.0b" ARGS --version)
run(help_app RC 0 OUT "--app NAME" ARGS --help)
run(unknown_app RC 2 NO_OUT "loaded" ARGS --app nosuch -s hello.scr)
run(missing_support RC 1 ERR "support folder no-such-folder not found" NO_OUT "loaded"
    ARGS --support no-such-folder -s hello.scr)

# A drawing that is not there is an error, and the output it names is left alone.
run(missing_drawing RC 1 ERR "cannot read drawing plam.dxf: cannot open plam.dxf" ARGS plam.dxf -s hello.scr -o keep.dxf)
expect_same(keep.dxf ${WORK}/keep.ref "a missing drawing")
run(folder_drawing RC 1 ERR "folder.dxf is a folder, not a drawing" ARGS folder.dxf -s hello.scr -o out1.dxf)
expect_missing(out1.dxf "a folder as the drawing")

# An output that cannot be written stops the run before it starts.
run(missing_output_folder RC 1 ERR "cannot write drawing no-such-folder/out.dxf: folder no-such-folder not found"
    NO_OUT "loaded" ARGS plan.dxf -s hello.scr -o no-such-folder/out.dxf)
run(folder_output RC 1 ERR "cannot write drawing folder.dxf: is a directory" NO_OUT "loaded"
    ARGS -s hello.scr -o folder.dxf)
run(device_output RC 1 ERR "cannot write drawing /dev/null: not a regular file" NO_OUT "loaded"
    ARGS -s hello.scr -o /dev/null)

# OPEN of a folder keeps the session and its unsaved work.
run(open_folder RC 0 OUT "Cannot open drawing \"folder.dxf\": folder.dxf is a folder, not a drawing"
    ARGS plan.dxf -s open_folder.scr -o opened.dxf)
file(READ ${WORK}/opened.dxf opened)
string(FIND "${opened}" "\n  2\nUNSAVED\n" kept)
if(kept EQUAL -1)
  message(FATAL_ERROR "open_folder: the layer made before OPEN was lost")
endif()
expect_same(plan.dxf ${DRAWING} "OPEN of a folder")

# The drawing keeps its own name until it is saved under the output's; the input stays as it was.
run(naming RC 0 OUT "\"plan.dxf\"\nCommand: SAVE\nTest application saving to named.dxf.\nCommand: (getvar \"dwgname\")\n\"named.dxf\""
    ARGS plan.dxf -s naming.scr -o named.dxf)
expect_same(plan.dxf ${DRAWING} "saving to the output")

# A link is written through to its target; an existing file keeps its mode.
file(CREATE_LINK real/target.dxf ${WORK}/link.dxf SYMBOLIC)
run(link_output RC 0 ARGS plan.dxf -s hello.scr -o link.dxf)
if(NOT IS_SYMLINK ${WORK}/link.dxf OR NOT EXISTS ${WORK}/real/target.dxf)
  message(FATAL_ERROR "link_output: the link was replaced")
endif()
file(COPY_FILE ${DRAWING} ${WORK}/private.dxf)
file(CHMOD ${WORK}/private.dxf PERMISSIONS OWNER_READ OWNER_WRITE)
run(private_output RC 0 ARGS plan.dxf -s hello.scr -o private.dxf)
execute_process(COMMAND stat -c %a ${WORK}/private.dxf OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT mode STREQUAL "600")
  message(FATAL_ERROR "private_output: mode ${mode}, expected 600")
endif()

file(MAKE_DIRECTORY ${DXF_OUT})
foreach(saved opened.dxf named.dxf real/target.dxf private.dxf)
  string(REPLACE "/" "-" flat ${saved})
  file(COPY_FILE ${WORK}/${saved} ${DXF_OUT}/console_files-${flat})
endforeach()
