# zoa_platform for the web page: the services of the machine and the web host; no SDL, libpng or FluidSynth.
# (Included by platform/CMakeLists.txt in an emscripten build.)
file(GLOB platform_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
# Out: the SDL host, libpng's writer (web/png_write_stored.cpp instead), FluidSynth and its sequencer
# (web/soundkit_music_web.cpp plays the tunes rendered at build time).
list(FILTER platform_sources EXCLUDE REGEX "/(sdl_[a-z0-9_]*|host_sdl_placeholder|png_write|midi_synth|soundkit_music)\\.cpp$")

set(ZOA_CONSOLE_FONT /usr/share/consolefonts/cp850-8x8.psf.gz CACHE FILEPATH "PSF1 8x8 console font")
set(font_table ${CMAKE_CURRENT_BINARY_DIR}/font8x8_table.cpp)
add_custom_command(OUTPUT ${font_table}
                   COMMAND fontgen ${ZOA_CONSOLE_FONT} ${font_table}
                   DEPENDS ${ZOA_CONSOLE_FONT}
                   COMMENT "Generating the 8x8 font table")
list(APPEND platform_sources ${font_table})

add_library(zoa_platform STATIC ${platform_sources})
target_include_directories(zoa_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
