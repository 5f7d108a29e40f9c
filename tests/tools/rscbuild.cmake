# Tests of rscbuild: effect recipes, the note notation, the element readers, the built ZOA.RSC and the
# command line (--list, --extract, building from folders).
if(TARGET zoa_rscbuild_core AND TARGET rscbuild)
  zoa_add_test_suite(rscbuild_tests
    SOURCES rscbuild_effect_test.cpp rscbuild_tune_test.cpp rscbuild_library_test.cpp
    LIBS zoa_rscbuild_core)
  add_dependencies(rscbuild_tests rscbuild)
  target_compile_definitions(rscbuild_tests PRIVATE RSCBUILD_PATH="$<TARGET_FILE:rscbuild>")
  if(TARGET zoa_rsc)
    add_dependencies(rscbuild_tests zoa_rsc)
    target_compile_definitions(rscbuild_tests PRIVATE ZOA_RSC_PATH="${CMAKE_BINARY_DIR}/ZOA.RSC")
  endif()
endif()
