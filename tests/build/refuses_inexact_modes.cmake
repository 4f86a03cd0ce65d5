# Every kernel source refuses to compile in a mode the compiler reports as
# changing values (it defines __FAST_MATH__, __FINITE_MATH_ONLY__, ...): the
# guard in rbf_compiler.h must be in each of them. The guard is a #error, so
# preprocessing alone shows it.
#   cmake -DCXX=g++ -DKERNEL_DIR=kernel "-DFLAGS=-ffast-math;-Ofast" -P refuses_inexact_modes.cmake
cmake_minimum_required(VERSION 3.18)
file(GLOB sources ${KERNEL_DIR}/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "no kernel sources in ${KERNEL_DIR}")
endif()
set(failures "")
foreach(flag IN LISTS FLAGS)
  foreach(source IN LISTS sources)
    execute_process(COMMAND ${CXX} -std=c++17 ${flag} -E -I${KERNEL_DIR} ${source}
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE out)
    if(status EQUAL 0 OR NOT out MATCHES "exact IEEE results need a build without")
      get_filename_component(name ${source} NAME)
      string(APPEND failures "${name} with ${flag}: not refused\n${out}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "every kernel source refuses value-changing modes")
