# Copies the sources into a folder whose path holds spaces, with the
# temporary folder under a path with spaces too (as every Windows user's
# %TEMP% is when the user name has one), configures and builds the plug-ins
# there, and checks them in Octave.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DOCTAVE=octave-cli -DTEST_DIR=tests/octave
#         -P build_in_folder_with_space.cmake
cmake_minimum_required(VERSION 3.18)
foreach(var SOURCE_DIR WORK_DIR OCTAVE TEST_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "build_in_folder_with_space.cmake needs -D${var}=...")
  endif()
endforeach()

set(checkout "${WORK_DIR}/check out")
set(temp "${WORK_DIR}/temp folder")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${checkout}" "${temp}")
# What the plug-ins' build reads; no build folder of the original.
file(GLOB top_files LIST_DIRECTORIES false "${SOURCE_DIR}/*")
file(COPY ${top_files} "${SOURCE_DIR}/cmake" "${SOURCE_DIR}/gateways" "${SOURCE_DIR}/kernel" "${SOURCE_DIR}/python"
          "${SOURCE_DIR}/package" DESTINATION "${checkout}")

set(ENV{TMPDIR} "${temp}")
set(build "${checkout}/build dir")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${checkout}" -B "${build}" -DBUILD_TESTING=OFF
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring in '${checkout}' failed:\n${output}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building in '${build}' failed:\n${output}")
endif()

set(plugins "${build}/octave")
execute_process(COMMAND "${OCTAVE}" --norc --no-history --quiet --path "${plugins}" --path "${TEST_DIR}"
                        --eval "check_plugins_in('${plugins}')"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the plug-ins built in '${plugins}' failed their check:\n${output}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "built and checked the plug-ins in '${plugins}'")
