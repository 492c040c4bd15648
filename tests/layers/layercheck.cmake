# Runs the layer check of cmake/ on small scratch projects built from the real table:
# each case configures a project of empty libraries named like the real ones with the
# links given, and expects the check to pass or to fail naming the offence.
# Arguments: TV_SOURCE_ROOT, TV_WORK, TV_GENERATOR.

set(_failures)

function(tv_layer_case name expect pattern links)
  set(_src ${TV_WORK}/${name}/src)
  set(_bin ${TV_WORK}/${name}/build)
  file(REMOVE_RECURSE ${TV_WORK}/${name})
  file(WRITE ${_src}/empty.c "int tv_scratch_${name}(void) { return 0; }\n")
  file(WRITE ${_src}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.20)
project(scratch_${name} LANGUAGES C)
list(APPEND CMAKE_MODULE_PATH ${TV_SOURCE_ROOT}/cmake)
include(TolvexLayers)
include(TolvexLayerCheck)
foreach(_l tvcommon tvrzplc tvinstruction tvshell)
  add_library(\${_l} STATIC empty.c)
endforeach()
add_library(tvappcore INTERFACE)
add_library(vl408core INTERFACE)
add_library(Qt5::Widgets INTERFACE IMPORTED)
target_link_libraries(tvinstruction PRIVATE tvrzplc)
target_link_libraries(tvrzplc PUBLIC tvcommon)
target_link_libraries(tvshell PRIVATE tvinstruction tvappcore)
${links}
tv_check_layers()
")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${_src} -B ${_bin} -G ${TV_GENERATOR}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  set(_all "${_out}${_err}")
  if(expect STREQUAL "pass")
    if(NOT _rc EQUAL 0 OR NOT _all MATCHES "Layer check passed")
      list(APPEND _failures "${name}: expected the check to pass:\n${_all}")
    endif()
  else()
    if(_rc EQUAL 0)
      list(APPEND _failures "${name}: expected the configure to fail")
    elseif(NOT _all MATCHES "${pattern}")
      list(APPEND _failures "${name}: the failure does not name '${pattern}':\n${_all}")
    endif()
  endif()
  set(_failures ${_failures} PARENT_SCOPE)
  message(STATUS "case ${name}: configure exit ${_rc}")
endfunction()

tv_layer_case(downward pass "" "
target_link_libraries(tvappcore INTERFACE tvrzplc Qt5::Widgets)
target_link_libraries(tvcommon PRIVATE vl408core)")
tv_layer_case(upward_private fail "tvinstruction \\(layer 2\\) links tvshell \\(layer 5\\)" "
target_link_libraries(tvinstruction PRIVATE tvshell)")
tv_layer_case(upward_interface fail "tvrzplc \\(layer 1\\) links tvappcore \\(layer 5\\)" "
target_link_libraries(tvrzplc INTERFACE tvappcore)")
tv_layer_case(widgets_below fail "tvinstruction \\(layer 2\\) links Qt5::Widgets" "
target_link_libraries(tvinstruction PRIVATE Qt5::Widgets)")
tv_layer_case(standalone fail "vl408core \\(stand-alone\\) links the project library tvcommon" "
target_link_libraries(vl408core INTERFACE tvcommon)")
tv_layer_case(no_layer fail "tvstray .* has no layer" "
add_library(tvstray STATIC empty.c)")

if(_failures)
  list(JOIN _failures "\n" _text)
  message(FATAL_ERROR "${_text}")
endif()
message(STATUS "every layer case behaved")
