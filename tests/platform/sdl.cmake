# The SDL host: its key map, geometry and pacing as unit tests, and the real host in a window under Xvfb.
zoa_add_test_suite(sdl_host_tests SOURCES sdl_keymap_test.cpp sdl_geometry_test.cpp sdl_pacing_test.cpp
                   idle_wait_test.cpp held_click_test.cpp frame_scale_test.cpp
                   LIBS zoa_platform)

# A small program on the real host, also for looking at the window by hand.
add_executable(sdl_demo sdl_demo_main.cpp)
target_link_libraries(sdl_demo PRIVATE zoa_platform)

# An X error naming the window after it was closed (SDL's late wake-up event to it) is dropped.
find_package(X11)
if(X11_FOUND)
  add_executable(sdl_late_x_error sdl_late_x_error_main.cpp)
  target_link_libraries(sdl_late_x_error PRIVATE zoa_platform X11::X11)
endif()

find_program(ZOA_XVFB_RUN xvfb-run)
if(ZOA_XVFB_RUN)
  if(X11_FOUND)
    add_test(NAME sdl_host_late_x_error
             COMMAND ${ZOA_XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:sdl_late_x_error>)
    set_tests_properties(sdl_host_late_x_error PROPERTIES
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0"
                         RESOURCE_LOCK xvfb
                         SKIP_RETURN_CODE 77
                         TIMEOUT 60)
  endif()
  add_test(NAME sdl_host_smoke
           COMMAND ${ZOA_XVFB_RUN} -a -s "-screen 0 1024x768x24"
                   $<TARGET_FILE:sdl_demo> --check --script ${CMAKE_CURRENT_SOURCE_DIR}/sdl_smoke.script)
  add_test(NAME sdl_host_sigint
           COMMAND ${ZOA_XVFB_RUN} -a -s "-screen 0 1024x768x24"
                   ${CMAKE_CURRENT_SOURCE_DIR}/sdl_sigint.sh $<TARGET_FILE:sdl_demo>)
  add_test(NAME sdl_host_window_killed
           COMMAND ${ZOA_XVFB_RUN} -a -s "-screen 0 1024x768x24"
                   ${CMAKE_CURRENT_SOURCE_DIR}/sdl_window_kill.sh $<TARGET_FILE:sdl_demo> windowkill)
  add_test(NAME sdl_host_window_destroyed
           COMMAND ${ZOA_XVFB_RUN} -a -s "-screen 0 1024x768x24"
                   ${CMAKE_CURRENT_SOURCE_DIR}/sdl_window_kill.sh $<TARGET_FILE:sdl_demo> windowclose)
  # A 16:9 display, so the fullscreen picture is letterboxed; bare and under a window manager.
  add_test(NAME sdl_host_fullscreen
           COMMAND ${ZOA_XVFB_RUN} -a -s "-screen 0 1280x720x24"
                   ${CMAKE_CURRENT_SOURCE_DIR}/sdl_fullscreen.sh $<TARGET_FILE:sdl_demo>)
  add_test(NAME sdl_host_fullscreen_wm
           COMMAND ${ZOA_XVFB_RUN} -a -s "-screen 0 1280x720x24"
                   ${CMAKE_CURRENT_SOURCE_DIR}/sdl_fullscreen.sh $<TARGET_FILE:sdl_demo> openbox)
  add_test(NAME sdl_host_focus_click
           COMMAND ${ZOA_XVFB_RUN} -a -s "-screen 0 1024x768x24"
                   ${CMAKE_CURRENT_SOURCE_DIR}/sdl_focus_click.sh $<TARGET_FILE:sdl_demo>)
  set_tests_properties(sdl_host_fullscreen_wm sdl_host_focus_click PROPERTIES SKIP_RETURN_CODE 77)
  # No sound card is needed; X and SDL's libraries (D-Bus) keep some allocations to the end, not our leaks.
  # xvfb-run -a picks a free display number, but two starting at the same moment can pick the same one.
  set_tests_properties(sdl_host_smoke sdl_host_sigint sdl_host_window_killed sdl_host_window_destroyed
                       sdl_host_fullscreen sdl_host_fullscreen_wm sdl_host_focus_click PROPERTIES
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0"
                       RESOURCE_LOCK xvfb
                       TIMEOUT 60)
else()
  message(STATUS "xvfb-run not found: the SDL host's smoke test is not run")
endif()
