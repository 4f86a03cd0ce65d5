# Fails when a build of the kernel that let its compiler fuse holds a fused
# multiply-add: only the kernel's own pragmas keep every product rounded
# there, and a lane set this CPU cannot run (whose bit tests skip) is held
# to it too.
#   cmake -DOBJDUMP=objdump "-DFILES=a.o;b.a" -P no_fused_multiply.cmake
cmake_minimum_required(VERSION 3.18)
set(failures "")
foreach(file IN LISTS FILES)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${file} OUTPUT_VARIABLE code
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${file}")
  endif()
  string(REGEX MATCHALL "\tv?fn?m(add|sub)[0-9a-z]*" fused "${code}")
  list(LENGTH fused count)
  if(count GREATER 0)
    list(GET fused 0 first)
    string(STRIP "${first}" first)
    string(APPEND failures "${file}: ${count} fused multiply-adds (${first} ...)\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH FILES count)
message(STATUS "${count} fusing builds: no fused multiply-add")
