# The ANTLR runtime's umbrella header pulls in a reader clang refuses to compile (a const
# member without initialiser). The recognizers never use it, so they see a copy of the
# umbrella without it, placed before the runtime's own include folder.
# tv_antlr4_shim(out_dir runtime_include_dir)
function(tv_antlr4_shim out include_dir)
  set(_shim ${CMAKE_CURRENT_BINARY_DIR}/antlr4-shim)
  file(READ ${include_dir}/antlr4-runtime.h _umbrella)
  string(REPLACE "#include \"misc/InterpreterDataReader.h\"" "" _umbrella "${_umbrella}")
  file(WRITE ${_shim}/antlr4-runtime.h.new "${_umbrella}")
  # Rewritten only when it changes, so a reconfigure recompiles nothing.
  configure_file(${_shim}/antlr4-runtime.h.new ${_shim}/antlr4-runtime.h COPYONLY)
  set(${out} ${_shim} PARENT_SCOPE)
endfunction()
