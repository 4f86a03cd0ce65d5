# The kernel's list of operation files, kernel/rbf_operation_files.inc: one
# #include line for each kernel/operation_<name>.inc, in the order of their
# names, and the macro of their signatures (RBF_OPERATIONS_OF_FILES) that
# rbf_operations.h adds to the kernel's list. CMake writes it whenever the
# files it finds change, so that a new operation is its one file; the list is
# committed, because every other build (by hand, rbfbuild, the package, pip)
# compiles kernel/ as it stands. A configure that finds it stale writes it and
# stops, asking for it to be committed; nothing is written while the list is
# current (a source tree may be read-only).
#
# As a script, writes the list of SOURCE_DIR/kernel:
#   cmake -DSOURCE_DIR=... -P operation_files.cmake
function(rbf_operation_files_text kernel_dir out_var)
  file(GLOB files RELATIVE ${kernel_dir} LIST_DIRECTORIES false ${kernel_dir}/operation_*.inc)
  list(SORT files)
  set(includes "")
  set(signatures "")
  foreach(file IN LISTS files)
    if(NOT file MATCHES "^operation_([a-z][a-z0-9_]*)\\.inc$")
      message(FATAL_ERROR "kernel/${file}: an operation file is named operation_<name>.inc, its "
                          "name that of the operation (lower-case letters, digits and '_')")
    endif()
    string(APPEND includes "#include \"${file}\"\n")
    string(APPEND signatures " \\\n  RBF_OPERATION_${CMAKE_MATCH_1}(X)")
  endforeach()
  string(CONCAT text
      "// Written by CMake (cmake/operation_files.cmake) from the kernel/operation_*.inc it\n"
      "// finds: commit it beside a new operation's file, never edit it. Every operation\n"
      "// of its own file, in the order of their names, included for the one part its\n"
      "// includer defines (rbf_operations.h).\n"
      "${includes}"
      "\n"
      "#if defined(RBF_OPERATION_SIGNATURE_PART)\n"
      "#define RBF_OPERATIONS_OF_FILES(X)${signatures}\n"
      "#endif\n")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(rbf_write_operation_files kernel_dir)
  rbf_operation_files_text(${kernel_dir} text)
  set(list_file ${kernel_dir}/rbf_operation_files.inc)
  if(EXISTS ${list_file})
    file(READ ${list_file} current)
    if(current STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${list_file} "${text}")
  # A configure that finds the list stale stops once, having written it: a
  # clean clone whose commit lacks its list's new line fails here, loudly,
  # rather than in the builds that run no CMake and read the list as committed.
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    message(FATAL_ERROR "kernel/rbf_operation_files.inc was not the list of the kernel/operation_*.inc "
                        "files and has been written anew: commit it beside the operation's file, then "
                        "configure again")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED SOURCE_DIR)
    message(FATAL_ERROR "operation_files.cmake needs -DSOURCE_DIR=...")
  endif()
  rbf_write_operation_files(${SOURCE_DIR}/kernel)
endif()
