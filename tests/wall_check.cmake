# Fails when code outside platform/ and tools/ reaches SDL, FluidSynth, the wall clock or std::rand, and when
# code outside shell/ includes a header of the shell.
file(GLOB_RECURSE sources
     ${ROOT}/sim/*.cpp ${ROOT}/sim/*.h
     ${ROOT}/persist/*.cpp ${ROOT}/persist/*.h
     ${ROOT}/widgets/*.cpp ${ROOT}/widgets/*.h
     ${ROOT}/dialogs/*.cpp ${ROOT}/dialogs/*.h
     ${ROOT}/shell/*.cpp ${ROOT}/shell/*.h
     ${ROOT}/player/*.cpp ${ROOT}/player/*.h)
set(bad "")
foreach(f ${sources})
  file(STRINGS ${f} lines REGEX "SDL|fluidsynth|<chrono>|<ctime>|<time.h>|std::rand|[^a-zA-Z_]rand\\(")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
if(bad)
  string(REPLACE ";" "\n" msg "${bad}")
  message(FATAL_ERROR "host or clock reached outside platform/:\n${msg}")
endif()

# Fails when code outside shell/ includes a header of the shell: the libraries below it reach the main
# screen through the hooks the shell installs (sim/services.h, persist/persist_hooks.h,
# dialogs/main_screen_hooks.h), and the tools build without it. Only the shell's own tests and benchmarks
# include its headers.
file(GLOB_RECURSE sources
     ${ROOT}/sim/*.cpp ${ROOT}/sim/*.h ${ROOT}/sim/*.inc
     ${ROOT}/persist/*.cpp ${ROOT}/persist/*.h
     ${ROOT}/widgets/*.cpp ${ROOT}/widgets/*.h
     ${ROOT}/dialogs/*.cpp ${ROOT}/dialogs/*.h
     ${ROOT}/player/*.cpp ${ROOT}/player/*.h
     ${ROOT}/platform/*.cpp ${ROOT}/platform/*.h
     ${ROOT}/tools/*.cpp ${ROOT}/tools/*.h
     ${ROOT}/fuzz/*.cpp ${ROOT}/fuzz/*.h)
set(bad "")
foreach(f ${sources})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]shell/")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
if(bad)
  string(REPLACE ";" "\n" msg "${bad}")
  message(FATAL_ERROR "a header of the shell included outside shell/:\n${msg}")
endif()
