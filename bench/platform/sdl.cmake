# The SDL host's presentation benchmark (skips itself when no window can be opened).
add_executable(sdl_present_bench sdl_present_bench.cpp)
target_link_libraries(sdl_present_bench PRIVATE zoa_platform benchmark::benchmark benchmark::benchmark_main)
