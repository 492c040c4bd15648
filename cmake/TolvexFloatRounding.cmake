# The program rounds to single precision on purpose (float operands, cam values, the
# shortest text of a single-precision value). GCC 12's SLP vectorizer at -O2 folds away
# two neighbouring double(float(x)) conversions. This compiles that case with the build's
# own compiler and flags and runs it; where it comes out wrong, the vectorizer is turned
# off for the whole build, and a compiler that is still wrong is refused.
include_guard(GLOBAL)

function(tv_check_float_rounding)
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  string(TOUPPER "${CMAKE_BUILD_TYPE}" _tv_cfg)
  set(_tv_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${_tv_cfg}}")
  set(_tv_src ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/checks/float_rounding.cpp)

  # try_run adds the flags of its own configuration: name the build's, so that the check
  # sees exactly what the sources get.
  set(CMAKE_TRY_COMPILE_CONFIGURATION ${CMAKE_BUILD_TYPE})
  separate_arguments(_tv_list UNIX_COMMAND "${_tv_flags}")
  # try_run keeps its results in the cache: one name per compiler and flags, so that a
  # change of either checks again.
  string(MD5 _tv_key "${CMAKE_CXX_COMPILER};${CMAKE_CXX_COMPILER_VERSION};${_tv_flags}")
  set(_tv_run TV_FLOAT_ROUNDING_RUN_${_tv_key})
  set(_tv_compiled TV_FLOAT_ROUNDING_BUILT_${_tv_key})
  set(_tv_run2 TV_FLOAT_ROUNDING_NOSLP_RUN_${_tv_key})
  set(_tv_compiled2 TV_FLOAT_ROUNDING_NOSLP_BUILT_${_tv_key})
  try_run(${_tv_run} ${_tv_compiled} ${CMAKE_BINARY_DIR}/tv_float_rounding ${_tv_src}
          COMPILE_DEFINITIONS ${_tv_list}
          COMPILE_OUTPUT_VARIABLE _tv_out)
  if(NOT ${_tv_compiled})
    message(FATAL_ERROR "The single-precision rounding check did not compile:\n${_tv_out}")
  endif()
  if(${_tv_run} EQUAL 0)
    message(STATUS "Single-precision rounding: right with ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
    return()
  endif()

  try_run(${_tv_run2} ${_tv_compiled2} ${CMAKE_BINARY_DIR}/tv_float_rounding_noslp ${_tv_src}
          COMPILE_DEFINITIONS ${_tv_list} -fno-tree-slp-vectorize
          COMPILE_OUTPUT_VARIABLE _tv_out2)
  if(${_tv_compiled2} AND ${_tv_run2} EQUAL 0)
    message(STATUS "Single-precision rounding: ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} "
                   "folds it away with its SLP vectorizer; building with -fno-tree-slp-vectorize")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX,C>:-fno-tree-slp-vectorize>)
    set(TV_FLOAT_ROUNDING_WORKAROUND ON CACHE INTERNAL "")
    return()
  endif()
  message(FATAL_ERROR
          "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} with \"${_tv_flags}\" does not "
          "round double(float(x)) to single precision (cmake/checks/float_rounding.cpp), not even "
          "with -fno-tree-slp-vectorize: build with another compiler or other flags.")
endfunction()

tv_check_float_rounding()
