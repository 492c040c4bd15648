# Fails when one of TV_FILES holds a symbol of the application object, the main window
# or its shell interface: the simulator and the compiler link nothing of the
# application layers. Arguments: TV_NM, TV_FILES.
cmake_policy(VERSION 3.20)
set(_bad)
foreach(_f ${TV_FILES})
  if(NOT EXISTS ${_f})
    message(FATAL_ERROR "${_f} is missing (build it first)")
  endif()
  execute_process(COMMAND ${TV_NM} -C ${_f} RESULT_VARIABLE _rc OUTPUT_VARIABLE _syms ERROR_QUIET)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${TV_NM} failed on ${_f}")
  endif()
  # The names alone first: a pattern led by [^\n]* is retried from every character of a
  # line, which took minutes on a large executable. Only a hit looks at whole lines.
  if(_syms MATCHES "theApp|MainWindow|AppShell|AppGlobalState")
    string(REPLACE "\n" ";" _lines "${_syms}")
    list(FILTER _lines INCLUDE REGEX "theApp|MainWindow|AppShell|AppGlobalState")
    list(LENGTH _lines _n)
    list(GET _lines 0 _first)
    list(APPEND _bad "${_f}: ${_n} symbols, e.g. ${_first}")
  endif()
  string(LENGTH "${_syms}" _len)
  message(STATUS "${_f}: ${_len} bytes of symbols read")
endforeach()
if(_bad)
  list(JOIN _bad "\n" _text)
  message(FATAL_ERROR "application-layer symbols found:\n${_text}")
endif()
