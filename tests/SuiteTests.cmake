# Read by ctest each time it runs (through the build's qb_test_env.cmake):
# one CTest test for each GoogleTest suite of an executable, named
# "<suite>.*" and running that suite's tests in one process. A process costs
# far more than most of these tests (about 0.2 s of loading, relocating and
# the leak check at exit in the sanitised build, against a few milliseconds
# of testing), so the executables whose tests keep no state between them
# run this way.
#
# Each suite writes GoogleTest's XML report into RESULTS_DIR, where
# scripts/check-skips finds the tests that skipped: a suite passes when its
# tests pass or skip, so no skip expression hides a failure beside a skip.
# The suites that OWN_PROCESS (a regular expression) matches run a test to a
# process instead, each named "<suite>.<test>": those that own an X server,
# the display or the program's end.
#
#   qb_suite_tests(OUT EXECUTABLE WORKING_DIRECTORY RESULTS_DIR LIST_TIMEOUT [OWN_PROCESS])
#
# OUT names the list of the tests it added.
function(qb_suite_tests out exe workdir results list_timeout)
  set(own "${ARGV5}")
  get_filename_component(name "${exe}" NAME)
  if(NOT EXISTS "${exe}")
    add_test("${name}_NOT_BUILT" "${exe}")
    set(${out} "${name}_NOT_BUILT" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND "${exe}" --gtest_list_tests WORKING_DIRECTORY "${workdir}"
    TIMEOUT ${list_timeout} RESULT_VARIABLE rc OUTPUT_VARIABLE listed ERROR_VARIABLE listed)
  if(NOT rc EQUAL 0)
    # A test that fails, with what the listing said, in place of the suites.
    add_test("${name}_LIST_FAILED" "${CMAKE_COMMAND}" -E echo "${exe} --gtest_list_tests failed (${rc}): ${listed}")
    set_tests_properties("${name}_LIST_FAILED" PROPERTIES WILL_FAIL ON)
    set(${out} "${name}_LIST_FAILED" PARENT_SCOPE)
    return()
  endif()
  file(MAKE_DIRECTORY "${results}")
  set(added "")
  string(REPLACE "\n" ";" lines "${listed}")
  set(suite "")
  set(alone OFF)
  foreach(line IN LISTS lines)
    # A suite's line starts in the first column and ends with its dot, its
    # tests' lines follow indented by two; a parametrised or typed one
    # carries a comment after the name.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      set(alone OFF)
      if(NOT own STREQUAL "" AND suite MATCHES "${own}")
        set(alone ON)
        continue()
      endif()
      string(REGEX REPLACE "[^A-Za-z0-9_]" "_" file "${suite}")
      add_test("${suite}.*" "${exe}" "--gtest_filter=${suite}.*" --gtest_also_run_disabled_tests
        "--gtest_output=xml:${results}/${name}-${file}.xml")
      set_tests_properties("${suite}.*" PROPERTIES WORKING_DIRECTORY "${workdir}")
      list(APPEND added "${suite}.*")
    elseif(alone AND line MATCHES "^  ([^ ]+)")
      set(test "${suite}.${CMAKE_MATCH_1}")
      add_test("${test}" "${exe}" "--gtest_filter=${test}" --gtest_also_run_disabled_tests)
      set_tests_properties("${test}" PROPERTIES WORKING_DIRECTORY "${workdir}"
        SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
      list(APPEND added "${test}")
    endif()
  endforeach()
  set(${out} "${added}" PARENT_SCOPE)
endfunction()
