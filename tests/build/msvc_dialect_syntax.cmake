# Checks every kernel source in the MSVC dialect as clang-cl compiles it
# (_MSC_VER and __clang__, no __GNUC__), syntax only, warnings as errors:
# a builtin or intrinsic used without its header fails here.
#   cmake -DCLANG=clang++-14 -DKERNEL_DIR=kernel -DPRELUDE=msvc_dialect_prelude.h
#         -DHEADERS=<dir;dir...> -P msvc_dialect_syntax.cmake
cmake_minimum_required(VERSION 3.18)
execute_process(COMMAND ${CLANG} -print-resource-dir OUTPUT_VARIABLE resource
                OUTPUT_STRIP_TRAILING_WHITESPACE)
# clang's own intrinsic headers first, then the stand-in C and C++ headers.
set(includes -isystem ${resource}/include)
foreach(dir IN LISTS HEADERS)
  list(APPEND includes -isystem ${dir})
endforeach()
file(GLOB sources ${KERNEL_DIR}/*.cpp)
set(failures "")
foreach(source IN LISTS sources)
  execute_process(
    COMMAND ${CLANG} --target=x86_64-pc-windows-msvc -fms-compatibility -fms-extensions
            -fsyntax-only -std=c++17 -Werror -Wno-\#warnings ${includes} -include ${PRELUDE} ${source}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(APPEND failures "${source}:\n${output}\n")
  endif()
endforeach()
if(NOT sources)
  message(FATAL_ERROR "no kernel sources in ${KERNEL_DIR}")
endif()
if(failures)
  message(FATAL_ERROR "the kernel does not compile in the MSVC dialect (clang-cl):\n${failures}")
endif()
list(LENGTH sources count)
message(STATUS "${count} kernel sources compile in the MSVC dialect")
