# ctest's limit for a test, with the factor of tests/support/TimeScale.h: read
# by ctest (through the build's qb_test_env.cmake) each time it runs, so that
# QB_TEST_TIME_SCALE set for that run counts.
#
#   qb_test_timeout(OUT BASE_SECONDS BUILD_SCALE)
#
# OUT = BASE_SECONDS × BUILD_SCALE (1, or CMakeLists.txt's sanitised factor)
# × QB_TEST_TIME_SCALE, rounded up. The variable is read as TimeScale.cpp
# reads it: digits with an optional fraction, to three decimals, at least 1
# and at most 1000; anything else counts as 1.
function(qb_test_timeout out base build_scale)
  set(milli 1000)
  set(asked "$ENV{QB_TEST_TIME_SCALE}")
  if(NOT asked STREQUAL "")
    set(milli -1)
    if(asked MATCHES "^([0-9]+)(\\.([0-9]+))?$")
      set(whole "${CMAKE_MATCH_1}")
      string(SUBSTRING "${CMAKE_MATCH_3}000" 0 3 fraction)
      string(REGEX REPLACE "^0+" "" whole "${whole}")
      string(REGEX REPLACE "^0+" "" fraction "${fraction}")
      string(LENGTH "${whole}" digits)
      if(digits GREATER 4)
        set(milli 1000000)
      else()
        if(whole STREQUAL "")
          set(whole 0)
        endif()
        if(fraction STREQUAL "")
          set(fraction 0)
        endif()
        math(EXPR milli "${whole} * 1000 + ${fraction}")
      endif()
    endif()
    if(milli LESS 1000)
      message(WARNING "QB_TEST_TIME_SCALE=${asked} is not a number of at least 1; the scale stays 1")
      set(milli 1000)
    elseif(milli GREATER 1000000)
      set(milli 1000000)
    endif()
  endif()
  math(EXPR seconds "(${base} * ${build_scale} * ${milli} + 999) / 1000")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# As a script, for the shell scripts' own limits (scripts/fuzz):
#   cmake -DQB_TIMEOUT_BASE=SECONDS [-DQB_BUILD_SCALE=N] -P tests/TimeScale.cmake
# prints the scaled seconds.
if(DEFINED QB_TIMEOUT_BASE)
  if(NOT DEFINED QB_BUILD_SCALE)
    set(QB_BUILD_SCALE 1)
  endif()
  qb_test_timeout(seconds ${QB_TIMEOUT_BASE} ${QB_BUILD_SCALE})
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${seconds}")
endif()
