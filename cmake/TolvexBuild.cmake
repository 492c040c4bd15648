# Shared build helpers: ccache, precompiled headers, unity builds, test and benchmark targets.

find_program(TV_CCACHE ccache)
if(TV_CCACHE)
  # PCH and ccache only get along with these sloppiness settings.
  set(_tv_launcher ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      ${TV_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_tv_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_tv_launcher})
endif()

# The default BFD linker takes four times as long as lld (twice gold) on the debug test
# programs, and links are a good part of a clean build on two cores.
option(TOLVEX_FAST_LINKER "Link with lld or gold when the compiler can use them" ON)
if(TOLVEX_FAST_LINKER)
  include(CheckLinkerFlag)
  foreach(_tv_ld lld gold)
    check_linker_flag(CXX "-fuse-ld=${_tv_ld}" TV_HAS_LINKER_${_tv_ld})
    if(TV_HAS_LINKER_${_tv_ld})
      add_link_options(-fuse-ld=${_tv_ld})
      break()
    endif()
  endforeach()
endif()

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 12)
endif()

if(TOLVEX_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(TOLVEX_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread)
  add_link_options(-fsanitize=thread)
endif()

add_compile_definitions(QT_DEPRECATED_WARNINGS QT_DISABLE_DEPRECATED_BEFORE=0x050F00
                        SPDLOG_FMT_EXTERNAL SPDLOG_ACTIVE_LEVEL=SPDLOG_LEVEL_TRACE)

# Adds the named sub-folders; one without a CMakeLists.txt is a configure error, so a
# folder lost in a merge or a typo never drops a library silently.
macro(tv_add_subdirectories)
  foreach(_d ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/CMakeLists.txt)
      message(FATAL_ERROR "tv_add_subdirectories: ${CMAKE_CURRENT_SOURCE_DIR}/${_d} has no CMakeLists.txt")
    endif()
    add_subdirectory(${_d})
  endforeach()
endmacro()

# Warnings for our own code.
function(tv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Qt-based targets share one precompiled header, compiled once by tvpch and reused by
# every target: one copy per target cost a compile each and about 100 MB of disk each
# (over 20 GB in a test build). All targets are compiled with the same language, PIC and
# sanitizer flags, which the reuse needs; tvcc has its own. tv_pch_owner() runs after
# Qt is found.
function(tv_pch_owner)
  if(TOLVEX_PCH)
    add_library(tvpch OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch/tv_pch.cpp)
    target_link_libraries(tvpch PRIVATE Qt5::Core)
    tv_warnings(tvpch)
    target_precompile_headers(tvpch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/tv_qt_pch.h)
  endif()
endfunction()

function(tv_qt_pch target)
  if(TOLVEX_PCH)
    target_precompile_headers(${target} REUSE_FROM tvpch)
  endif()
endfunction()

# tv_library(name STATIC|SHARED|OBJECT SOURCES ...
#            [DEPENDS ...] [PUBLIC_DEPENDS ...] [LIBS ...]
#            [PUBLIC_INCLUDE dir...] [NO_UNITY] [NO_PCH])
# DEPENDS are private: what the sources use. PUBLIC_DEPENDS are the libraries whose
# types the public headers expose. LIBS is the older spelling of PUBLIC_DEPENDS.
# A library lists every project library whose headers it includes; which library may
# link which is checked at the end of the configure (cmake/TolvexLayers.cmake).
function(tv_library name kind)
  cmake_parse_arguments(L "NO_UNITY;NO_PCH" "" "SOURCES;LIBS;DEPENDS;PUBLIC_DEPENDS;PUBLIC_INCLUDE" ${ARGN})
  add_library(${name} ${kind} ${L_SOURCES})
  if(L_PUBLIC_INCLUDE)
    target_include_directories(${name} PUBLIC ${L_PUBLIC_INCLUDE})
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(L_LIBS OR L_PUBLIC_DEPENDS)
    target_link_libraries(${name} PUBLIC ${L_PUBLIC_DEPENDS} ${L_LIBS})
  endif()
  if(L_DEPENDS)
    target_link_libraries(${name} PRIVATE ${L_DEPENDS})
  endif()
  tv_warnings(${name})
  if(NOT L_NO_PCH)
    tv_qt_pch(${name})
  endif()
  if(TOLVEX_UNITY AND NOT L_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
endfunction()

# tv_test(name SOURCES ... [LIBS ...] [TIMEOUT s]): one Qt Test executable
# holding many test classes (registered with TV_TEST_CLASS). Each class is a ctest entry
# of its own, "name:Class", running the executable with the class name: no entry comes
# near the time limit on a loaded machine, ctest -j spreads the classes over the cores,
# and a class that passes only after another shows. Every entry is labelled with the
# executable's name (ctest -L '^name$' runs them all). The classes are read from the
# sources at configure time; the entry "name:classes" fails when the executable holds a
# class without an entry, so none is left out silently.
#
# The fixtures in TV_SHARED_FIXTURES are compiled once, not once per executable that lists
# them (the main-window fixture alone was compiled 37 times): the first executable that
# lists one makes an object library of it, compiled as that executable would compile it,
# and every executable that lists it takes its objects.
set(TV_SHARED_FIXTURES shell/shellfixture link/linktest monitor/emulatedshell
    menus/menusfixture workspace/workspacefixture road/roadshell)
function(tv_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  set(_tv_sources)
  set(_tv_fixtures)
  foreach(_tv_src ${T_SOURCES})
    get_filename_component(_tv_abs ${_tv_src} ABSOLUTE)
    string(REGEX REPLACE "\\.(cpp|h)$" "" _tv_stem "${_tv_abs}")
    file(RELATIVE_PATH _tv_rel ${CMAKE_SOURCE_DIR}/tests ${_tv_stem})
    if(_tv_rel IN_LIST TV_SHARED_FIXTURES)
      list(APPEND _tv_fixtures ${_tv_rel})
    else()
      list(APPEND _tv_sources ${_tv_src})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _tv_fixtures)
  add_executable(${name} ${_tv_sources})
  target_link_libraries(${name} PRIVATE tvtestsupport tvworkbooks tvresources ${T_LIBS})
  tv_warnings(${name})
  tv_qt_pch(${name})
  foreach(_tv_fixture ${_tv_fixtures})
    string(REPLACE "/" "_" _tv_lib "tvfixture_${_tv_fixture}")
    if(NOT TARGET ${_tv_lib})
      add_library(${_tv_lib} OBJECT ${CMAKE_SOURCE_DIR}/tests/${_tv_fixture}.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/${_tv_fixture}.h)
      target_link_libraries(${_tv_lib} PRIVATE tvtestsupport tvworkbooks tvresources ${T_LIBS})
      target_include_directories(${_tv_lib} PRIVATE
                                 $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
      target_compile_definitions(${_tv_lib} PRIVATE
                                 $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
      tv_warnings(${_tv_lib})
      tv_qt_pch(${_tv_lib})
      file(STRINGS ${CMAKE_SOURCE_DIR}/tests/${_tv_fixture}.h _tv_moc REGEX "Q_OBJECT")
      if(NOT _tv_moc)
        set_target_properties(${_tv_lib} PROPERTIES AUTOMOC OFF)
      endif()
    endif()
    # Taken whole, as when each executable compiled its own copy.
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${_tv_lib}>)
  endforeach()
  # A test executable is one translation unit: its files share the Qt Test and widget
  # headers, which each would parse again (a sixth of a clean test build). A file whose
  # helpers are named as its neighbours' is marked SKIP_UNITY_BUILD_INCLUSION where it is
  # listed.
  if(TOLVEX_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  endif()
  # Run in the sanitizer build instead: still buildable by name, no entries here.
  if(name IN_LIST TOLVEX_TESTS_UNDER_SANITIZER)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 900)
  endif()
  set(_tv_classes)
  foreach(_tv_src ${T_SOURCES})
    get_filename_component(_tv_src ${_tv_src} ABSOLUTE)
    if(NOT _tv_src MATCHES "\\.(cpp|h)$" OR NOT EXISTS ${_tv_src})
      continue()
    endif()
    file(STRINGS ${_tv_src} _tv_lines REGEX "^[ \t]*TV_TEST_CLASS\\(")
    foreach(_tv_line ${_tv_lines})
      string(REGEX REPLACE "^[ \t]*TV_TEST_CLASS\\(([A-Za-z0-9_]+)\\).*" "\\1" _tv_class "${_tv_line}")
      list(APPEND _tv_classes ${_tv_class})
    endforeach()
  endforeach()
  if(NOT _tv_classes)
    message(FATAL_ERROR "tv_test(${name}): no TV_TEST_CLASS in its sources")
  endif()
  list(SORT _tv_classes)
  set(_tv_env "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;TOLVEX_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(_tv_class ${_tv_classes})
    add_test(NAME ${name}:${_tv_class} COMMAND ${name} ${_tv_class})
    set_tests_properties(${name}:${_tv_class} PROPERTIES TIMEOUT ${T_TIMEOUT}
      LABELS ${name} ENVIRONMENT "${_tv_env}")
    list(FIND TV_TEST_COSTS "${name}:${_tv_class}" _tv_at)
    if(_tv_at GREATER -1)
      math(EXPR _tv_at "${_tv_at} + 1")
      list(GET TV_TEST_COSTS ${_tv_at} _tv_cost)
      set_tests_properties(${name}:${_tv_class} PROPERTIES COST ${_tv_cost})
    endif()
  endforeach()
  string(REPLACE ";" "," _tv_class_arg "${_tv_classes}")
  add_test(NAME ${name}:classes
           COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${name}> -DCLASSES=${_tv_class_arg}
                   -P ${CMAKE_SOURCE_DIR}/cmake/TolvexTestClasses.cmake)
  set_tests_properties(${name}:classes PROPERTIES TIMEOUT 120 LABELS ${name}
    ENVIRONMENT "${_tv_env}")
endfunction()

# tv_bench(name SOURCES ... [LIBS ...]): a Google Benchmark executable, built not run by CI.
function(tv_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt
# (folders split into one library per sub-folder; test areas; benchmarks).
function(tv_add_child_directories)
  set(_tv_skip ${ARGN})
  file(GLOB _tv_children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_tv_child ${_tv_children})
    get_filename_component(_tv_child_name ${_tv_child} NAME)
    if(IS_DIRECTORY ${_tv_child} AND EXISTS ${_tv_child}/CMakeLists.txt
       AND NOT "${_tv_child_name}" IN_LIST _tv_skip)
      add_subdirectory(${_tv_child})
    endif()
  endforeach()
endfunction()
