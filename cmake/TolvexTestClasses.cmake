# cmake -DEXE=<test executable> -DCLASSES=A,B,... -P TolvexTestClasses.cmake
# Fails when the executable holds a test class that has no ctest entry of its own (one
# added to a source since the last configure, or registered where the configure does not
# look), or when an entry names a class the executable no longer has.
execute_process(COMMAND ${EXE} -list RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} -list ended with ${rc}:\n${err}")
endif()
string(REGEX REPLACE "\n+$" "" out "${out}")
string(REPLACE "\n" ";" listed "${out}")
string(REPLACE "," ";" registered "${CLASSES}")
set(missing ${listed})
list(REMOVE_ITEM missing ${registered})
set(gone ${registered})
list(REMOVE_ITEM gone ${listed})
set(twice ${listed})
list(REMOVE_DUPLICATES twice)
list(LENGTH listed n_listed)
list(LENGTH twice n_once)
if(missing OR gone OR NOT n_listed EQUAL n_once)
  message(FATAL_ERROR "test classes and ctest entries differ (re-run cmake to register them)\n"
                      "  without an entry: ${missing}\n  entry without a class: ${gone}\n"
                      "  registered: ${listed}")
endif()
list(LENGTH listed n)
message(STATUS "${n} test classes, each with its entry")
