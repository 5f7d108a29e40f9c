# Records DEMO.FLC, reelshow's sample animation, from the sample simulation REEL (REEL.ZOA with the species
# RAIDERS and GRAZERS: raiders hunting grazers in teams, the two populations rising and falling in turn).
#   cmake -DZOALAB=path/to/zoalab -DSAMPLES=path/to/samples -DOUT=path/to/DEMO.FLC -P record-demo.cmake
# The run is fixed: Random off with seed 4242 (stored in REEL.ZOA, and given again here), 2000 ticks, a
# frame every 2 ticks: 1001 frames of 14 ms, about 14 seconds, then the ring frame.
get_filename_component(out_dir ${OUT} DIRECTORY)
set(work ${out_dir}/record-demo)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
foreach(f REEL.ZOA RAIDERS.SPC GRAZERS.SPC)
  file(COPY ${SAMPLES}/${f} DESTINATION ${work})
endforeach()
execute_process(COMMAND ${ZOALAB} REEL --seed 4242 --ticks 2000 --every 2 --record DEMO.FLC
                WORKING_DIRECTORY ${work} OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zoalab could not record DEMO.FLC (exit ${rc})")
endif()
file(RENAME ${work}/DEMO.FLC ${OUT})
file(REMOVE_RECURSE ${work})
