# Fails when a committed generated file is not what its generator writes now.
#   cmake -DGENERATOR=prog [-DINPUT=file] -DCOMMITTED=file -DOUTPUT=scratch -P generated_is_current.cmake
# INPUT, where given, is the generator's one argument (the list it reads).
cmake_minimum_required(VERSION 3.18)
execute_process(COMMAND ${GENERATOR} ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMMITTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what ${GENERATOR} writes now (${OUTPUT}); regenerate it")
endif()
