# Included by ctest after the discovered test cases: the randomized session's cases are labelled
# for the sanitizer run as well.
if(picedit_random_tests_TESTS)
  set_tests_properties(${picedit_random_tests_TESTS} PROPERTIES LABELS "gui;sanitize")
endif()
