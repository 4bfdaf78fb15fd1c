# zelmar_driver_test(NAME <name> SOURCES <files> LIBS <libraries>)
# One set of database tests, built into a program per driver: <name>_sqlite (label sqlite) and
# <name>_postgres (label postgres). The sources are compiled once.
function(zelmar_driver_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${T_NAME}_objects OBJECT ${T_SOURCES})
  target_link_libraries(${T_NAME}_objects PRIVATE ${T_LIBS} zelmar_test_support GTest::gtest GTest::gmock)
  foreach(driver sqlite postgres)
    zelmar_test(NAME ${T_NAME}_${driver} LABELS ${driver}
      SOURCES $<TARGET_OBJECTS:${T_NAME}_objects> ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Driver_${driver}.cpp
      LIBS ${T_LIBS})
  endforeach()
endfunction()
