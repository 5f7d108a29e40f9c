# The version header every program includes ("zoa_version.h"), generated from project(... VERSION ...).
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/generated/zoa_version.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
