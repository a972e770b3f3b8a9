# gtest_discover_tests with CTest names that are GoogleTest's own. Without
# NO_PRETTY_VALUES CMake appends "# GetParam() = <the parameter's bytes>" to
# every parameterised case whose name comes from a name generator; every
# INSTANTIATE_TEST_SUITE_P here has one, so the name already says the case.
include(GoogleTest)

function(gavelry_discover_tests target)
  gtest_discover_tests(${target} NO_PRETTY_VALUES ${ARGN})
endfunction()
