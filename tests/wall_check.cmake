# Fails when code outside platform/ and tools/ reaches SDL, FluidSynth, the wall clock or std::rand.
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
