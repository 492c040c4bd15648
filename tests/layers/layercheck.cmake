# Runs the layer check of cmake/ on small scratch projects built from the real table:
# each case configures a project of empty libraries named like the real ones with the
# links given, and expects the check to pass or to fail naming the offence. The include
# cases configure a small tree of libraries whose sources include each other's headers
# and run the include check over its compile_commands.json.
# Arguments: TV_SOURCE_ROOT, TV_WORK, TV_GENERATOR, TV_PYTHON.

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

# The include tree: tvcommon (0) <- tvrzplc (1, links tvcommon publicly and the
# protocol's headers) <- tvinstruction (2, unity build) <- tvshell (5, links
# tvinstruction and tvglobalstate, which stands for tvcommon).
function(tv_include_fixture name)
  set(_src ${TV_WORK}/${name}/src)
  file(REMOVE_RECURSE ${TV_WORK}/${name})
  file(WRITE ${_src}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.20)
project(scratch_${name} LANGUAGES C)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
list(APPEND CMAKE_MODULE_PATH ${TV_SOURCE_ROOT}/cmake)
include(TolvexLayers)
include(TolvexLayerCheck)
add_library(tvcommon STATIC common/common.h common/common.c)
target_include_directories(tvcommon PUBLIC common)
add_library(tvglobalstate INTERFACE)
target_link_libraries(tvglobalstate INTERFACE tvcommon)
add_library(vl408api INTERFACE protocol/include/vl408.h)
target_include_directories(vl408api INTERFACE protocol/include)
add_library(tvrzplc STATIC rzplc/rzplc.h rzplc/rzplc.c)
target_include_directories(tvrzplc PUBLIC rzplc)
target_link_libraries(tvrzplc PUBLIC tvcommon PRIVATE vl408api)
add_library(tvinstruction STATIC instruction/instruction.h instruction/instruction.c
                                 instruction/operand.c)
set_target_properties(tvinstruction PROPERTIES UNITY_BUILD ON)
target_include_directories(tvinstruction PUBLIC instruction)
target_link_libraries(tvinstruction PRIVATE tvrzplc)
add_library(tvshell STATIC shell/shell.h shell/shell.c)
target_include_directories(tvshell PUBLIC shell)
target_link_libraries(tvshell PRIVATE tvinstruction tvglobalstate)
include(\${CMAKE_CURRENT_SOURCE_DIR}/case.cmake OPTIONAL)
tv_check_layers()
")
  file(WRITE ${_src}/common/common.h "int tv_common(void);\n")
  file(WRITE ${_src}/common/common.c "#include \"common.h\"\nint tv_common(void) { return 0; }\n")
  file(WRITE ${_src}/protocol/include/vl408.h "enum tv_vl408 { TV_VL408 };\n")
  # A public header may bring in what its library links.
  file(WRITE ${_src}/rzplc/rzplc.h "#include \"common.h\"\nint tv_rzplc(void);\n")
  file(WRITE ${_src}/rzplc/rzplc.c
       "#include \"rzplc.h\"\n#include <vl408.h>\nint tv_rzplc(void) { return tv_common() + TV_VL408; }\n")
  file(WRITE ${_src}/instruction/instruction.h "#include \"rzplc.h\"\nint tv_instruction(void);\n")
  file(WRITE ${_src}/instruction/instruction.c
       "#include \"instruction.h\"\nint tv_instruction(void) { return tv_rzplc(); }\n")
  file(WRITE ${_src}/instruction/operand.c
       "#include \"instruction.h\"\nint tv_operand(void) { return 1; }\n")
  file(WRITE ${_src}/shell/shell.h "int tv_shell(void);\n")
  file(WRITE ${_src}/shell/shell.c "#include \"shell.h\"\n#include \"instruction.h\"
// #include \"../rzplc/rzplc.h\" in a comment is no include
#include \"common.h\"\nint tv_shell(void) { return tv_instruction() + tv_common(); }\n")
endfunction()

function(tv_include_case name expect pattern)
  set(_src ${TV_WORK}/${name}/src)
  set(_bin ${TV_WORK}/${name}/build)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${_src} -B ${_bin} -G ${TV_GENERATOR}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    list(APPEND _failures "${name}: the fixture does not configure:\n${_out}${_err}")
  else()
    execute_process(COMMAND ${TV_PYTHON} ${TV_SOURCE_ROOT}/cmake/tv_layer_includes.py
                            ${_bin}/tv_layer_map.json ${_bin}/compile_commands.json
                    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
    set(_all "${_out}${_err}")
    if(expect STREQUAL "pass")
      if(NOT _rc EQUAL 0 OR NOT _all MATCHES "Include layer check passed \\(([1-9][0-9]*) includes")
        list(APPEND _failures "${name}: expected the include check to pass:\n${_all}")
      elseif(NOT CMAKE_MATCH_1 EQUAL 10)
        list(APPEND _failures "${name}: expected 10 includes of project headers judged (the commented one is none):\n${_all}")
      endif()
    elseif(_rc EQUAL 0)
      list(APPEND _failures "${name}: expected the include check to fail:\n${_all}")
    elseif(NOT _all MATCHES "${pattern}")
      list(APPEND _failures "${name}: the failure does not name '${pattern}':\n${_all}")
    endif()
  endif()
  set(_failures ${_failures} PARENT_SCOPE)
  message(STATUS "include case ${name}: check exit ${_rc}")
endfunction()

tv_include_fixture(includes_clean)
tv_include_case(includes_clean pass "")

# The include path alone lets a lower library reach a higher one's header; the offence
# sits in a source of a unity build.
tv_include_fixture(includes_upward)
file(WRITE ${TV_WORK}/includes_upward/src/case.cmake
     "target_include_directories(tvinstruction PRIVATE shell)\n")
file(WRITE ${TV_WORK}/includes_upward/src/instruction/operand.c
     "#include \"instruction.h\"\n#include \"shell.h\"\nint tv_operand(void) { return tv_shell(); }\n")
tv_include_case(includes_upward fail
  "tvinstruction \\(layer 2\\): instruction/operand.c includes shell/shell.h of tvshell \\(layer 5\\) above it")

# tvrzplc's public link hands tvcommon's folder on; a header of tvinstruction using it
# does not make tvinstruction a user of tvcommon.
tv_include_fixture(includes_undeclared)
file(WRITE ${TV_WORK}/includes_undeclared/src/instruction/instruction.h
     "#include \"rzplc.h\"\n#include \"common.h\"\nint tv_instruction(void);\n")
tv_include_case(includes_undeclared fail
  "tvinstruction \\(layer 2\\): instruction/instruction.h includes common/common.h of tvcommon, which it does not link")

# The protocol's headers are a library of their own, reached by linking it.
tv_include_fixture(includes_protocol)
file(WRITE ${TV_WORK}/includes_protocol/src/shell/shell.h "#include <vl408.h>\nint tv_shell(void);\n")
file(WRITE ${TV_WORK}/includes_protocol/src/case.cmake
     "target_include_directories(tvshell PRIVATE protocol/include)\n")
tv_include_case(includes_protocol fail
  "tvshell \\(layer 5\\): shell/shell.h includes protocol/include/vl408.h of vl408api, which it does not link")

if(_failures)
  list(JOIN _failures "\n" _text)
  message(FATAL_ERROR "${_text}")
endif()
message(STATUS "every layer case behaved")
