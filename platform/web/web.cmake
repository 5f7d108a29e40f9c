# The web page's build (make web), with emscripten: the program for the page and zoalab for node.
# The build-time tools run natively: fontgen, ZOA.RSC and the rendered tunes come from the native build
# named by ZOA_NATIVE_BUILD.
set(ZOA_NATIVE_BUILD "" CACHE PATH "The native build tree whose fontgen, ZOA.RSC and tunes the page uses")
if(NOT ZOA_NATIVE_BUILD)
  message(FATAL_ERROR "the web build needs -DZOA_NATIVE_BUILD=<native build tree> (make web sets it)")
endif()
add_executable(fontgen IMPORTED GLOBAL)
set_target_properties(fontgen PROPERTIES IMPORTED_LOCATION ${ZOA_NATIVE_BUILD}/tools/fontgen/fontgen)

foreach(dir platform sim persist widgets dialogs shell tools/flicwrite tools/zoalab)
  add_subdirectory(${dir})
endforeach()

# The program: its waiting loops sleep through Asyncify, so the browser gets its turn; the page's files
# (the resource library and the samples) are preloaded into /zoatrix.
set_target_properties(zoatrix PROPERTIES SUFFIX ".js")
target_link_options(zoatrix PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=['zoaWebSleep'] -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sINVOKE_RUN=0 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=['FS','ENV','ccall','callMain','IDBFS'] -sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_zoaWebPointer','_zoaWebKey','_zoaWebTicks','_zoaWebAudioRead','_zoaWebTuneBuffer','_zoaWebShareInstall']
  -lidbfs.js
  "SHELL:--preload-file ${ZOA_NATIVE_BUILD}/ZOA.RSC@/zoatrix/ZOA.RSC"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/samples@/zoatrix/samples" "SHELL:--exclude-file *.cmake")

# zoalab for node, reading and writing the real files of the folder it runs in.
set_target_properties(zoalab PROPERTIES SUFFIX ".js")
target_link_options(zoalab PRIVATE -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
target_sources(zoalab PRIVATE ${PROJECT_SOURCE_DIR}/platform/web/posix_shims.c)
