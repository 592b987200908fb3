# Under make memcheck the console runs inside the program that the environment's PLANX_LAUNCHER
# names (valgrind with its options); LAUNCH is that command line, empty otherwise.
set(LAUNCH "")
if(DEFINED ENV{PLANX_LAUNCHER})
  separate_arguments(LAUNCH UNIX_COMMAND "$ENV{PLANX_LAUNCHER}")
endif()
