# Tests of the resource art (icons and pictures under assets/) and of rscbuild's contact sheet.
# Included from this folder's CMakeLists.txt: include(${CMAKE_CURRENT_SOURCE_DIR}/art.cmake)
if(TARGET zoa_rscbuild_core AND EXISTS ${PROJECT_SOURCE_DIR}/tools/rscbuild/sheet.cpp)
  zoa_add_test_suite(art_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/art_test.cpp LIBS zoa_rscbuild_core)
  target_compile_definitions(art_tests PRIVATE ZOA_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
endif()
