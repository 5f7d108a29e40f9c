# Tests of the sample simulations under samples/: each runs with its seed and does what its lab notes say.
# Included from this folder's CMakeLists.txt.
if(TARGET zoa_sim AND TARGET zoa_persist)
  zoa_add_test_suite(samples_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/samples_test.cpp LIBS zoa_persist zoa_sim)
  target_include_directories(samples_tests PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(samples_tests PRIVATE ZOA_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples")
endif()
