# Checks that the includes keep the layers: platform, kite, game, harness,
# each using only itself and those before it. Fails, naming each file and
# line, where
#   - a source under src/ includes a header of a layer above its own, or a
#     test under tests/platform or tests/kite one above the layer it tests;
#   - a source of kite, game, harness or the program includes a library
#     header (<...>) that is not the C++ standard library, a C standard
#     header, or one of a library that a platform header includes itself
#     (the only third-party headers the platform lets through; its other
#     libraries are its own).
#
#   cmake -DQB_LAYERING_ROOT=<tree> -P tests/Layering.cmake
#
# The tree is the repository, or a small one that a test builds to see the
# check fail.
if(NOT DEFINED QB_LAYERING_ROOT)
  message(FATAL_ERROR "usage: cmake -DQB_LAYERING_ROOT=<tree> -P Layering.cmake")
endif()
get_filename_component(root "${QB_LAYERING_ROOT}" ABSOLUTE)
set(layers platform kite game harness)
set(c_headers assert.h ctype.h errno.h float.h inttypes.h limits.h math.h stddef.h
  stdint.h stdio.h stdlib.h string.h time.h)

# The rank of the layer a path under root belongs to (src/<layer>/… or
# tests/<layer>/…), or -1.
function(layer_rank out path)
  file(RELATIVE_PATH rel "${root}" "${path}")
  set(rank -1)
  if(rel MATCHES "^(src|tests)/([^/]+)/")
    list(FIND layers "${CMAKE_MATCH_2}" rank)
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# The file a quoted include names: beside the includer first, then under the
# include roots (tests/ for tests, then src/). Empty when none exists.
function(resolve out includer name)
  get_filename_component(dir "${includer}" DIRECTORY)
  set(found "")
  foreach(base "${dir}" "${root}/tests" "${root}/src")
    if(base STREQUAL "${root}/tests" AND NOT includer MATCHES "^${root}/tests/")
      continue()
    endif()
    get_filename_component(candidate "${name}" ABSOLUTE BASE_DIR "${base}")
    if(EXISTS "${candidate}")
      set(found "${candidate}")
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The library a header belongs to: its folder (nlohmann/, GL/), SDL for
# SDL's headers, which include one another, or else the header itself.
function(library_of out name)
  if(name MATCHES "^SDL2/" OR name MATCHES "^SDL[_a-z0-9]*\\.h$")
    set(${out} SDL PARENT_SCOPE)
  elseif(name MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}/" PARENT_SCOPE)
  else()
    set(${out} "${name}" PARENT_SCOPE)
  endif()
endfunction()

# The libraries whose headers the platform's headers include.
file(GLOB_RECURSE platform_headers "${root}/src/platform/*.h")
set(exposed "")
foreach(h ${platform_headers})
  file(STRINGS "${h}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
  foreach(line ${lines})
    if(line MATCHES "<([^>]+)>")
      library_of(library "${CMAKE_MATCH_1}")
      list(APPEND exposed "${library}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES exposed)

file(GLOB_RECURSE sources
  "${root}/src/*.h" "${root}/src/*.cpp"
  "${root}/tests/platform/*.h" "${root}/tests/platform/*.cpp"
  "${root}/tests/kite/*.h" "${root}/tests/kite/*.cpp")
set(faults "")
set(checked 0)
foreach(src ${sources})
  math(EXPR checked "${checked} + 1")
  file(RELATIVE_PATH rel "${root}" "${src}")
  layer_rank(own "${src}")
  set(above_platform OFF)
  if(rel MATCHES "^src/" AND NOT rel MATCHES "^src/platform/")
    set(above_platform ON)
  endif()
  file(STRINGS "${src}" lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(kind "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    if(kind STREQUAL "\"")
      resolve(target "${src}" "${name}")
      if(target AND own GREATER_EQUAL 0)
        layer_rank(theirs "${target}")
        if(theirs GREATER own)
          list(GET layers ${own} own_name)
          list(GET layers ${theirs} their_name)
          list(APPEND faults "${rel}:${n}: includes \"${name}\", of ${their_name}, a layer above ${own_name}")
        endif()
      endif()
    elseif(above_platform)
      if(name MATCHES "[./]")
        list(FIND c_headers "${name}" is_c)
        library_of(library "${name}")
        list(FIND exposed "${library}" is_exposed)
        if(is_c EQUAL -1 AND is_exposed EQUAL -1)
          list(APPEND faults "${rel}:${n}: includes <${name}>, which the platform keeps to itself")
        endif()
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  # A line each, as it is (an error's text would be wrapped): the self-test
  # reads them.
  foreach(fault IN LISTS faults)
    message("layering: ${fault}")
  endforeach()
  message(FATAL_ERROR "layering: ${count} include(s) break the layers")
endif()
message(STATUS "layering: ${checked} files keep the layers")
