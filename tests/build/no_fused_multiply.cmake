# Fails when a build of the kernel that let its compiler fuse holds a fused
# multiply-add: only the kernel's own pragmas keep every product rounded
# there, and a lane set this CPU cannot run (whose bit tests skip) is held
# to it too.
#
# With EXACT_PRODUCTS=ON (the correctly rounded exp's builds) the fused
# operations the kernel writes itself are allowed where it writes them: in
# the functions of the lanes' exp (namespace exp_lanes, kept out of line for
# this: the fast path over lanes and its scalar copy, whose exact products
# and fused steps are FMAs by intent, rbf_exp_lanes.inc and
# rbf_exp_fast.inc), and at least one must be there. Every other function
# must hold none: the kernel's sums of products contract to those.
#   cmake -DOBJDUMP=objdump "-DFILES=a.o;b.a" [-DEXACT_PRODUCTS=ON] -P no_fused_multiply.cmake
cmake_minimum_required(VERSION 3.18)
set(failures "")
set(intended 0)
set(fused_pattern "\tv?fn?m(add|sub)[0-9a-z]*[^\n]*")
foreach(file IN LISTS FILES)
  execute_process(COMMAND ${OBJDUMP} -d -C --no-show-raw-insn ${file} OUTPUT_VARIABLE code
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${file}")
  endif()
  if(EXACT_PRODUCTS)
    # Each function is its header line "<name>:" and its instructions up to a blank line.
    string(REGEX MATCHALL "<[^\n]*exp_lanes::[^\n]*>:\n([^\n]+\n)*" allowed "${code}")
    foreach(body IN LISTS allowed)
      string(REGEX MATCHALL "${fused_pattern}" found "${body}")
      list(LENGTH found count)
      math(EXPR intended "${intended} + ${count}")
    endforeach()
    string(REGEX REPLACE "<[^\n]*exp_lanes::[^\n]*>:\n([^\n]+\n)*" "" code "${code}")
  endif()
  string(REGEX MATCHALL "${fused_pattern}" fused "${code}")
  list(LENGTH fused count)
  if(count GREATER 0)
    list(GET fused 0 first)
    string(STRIP "${first}" first)
    string(APPEND failures "${file}: ${count} fused multiply-adds (${first} ...)\n")
  endif()
endforeach()
if(EXACT_PRODUCTS AND intended EQUAL 0)
  string(APPEND failures "no fused operation of the lanes' exp in any fusing build\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH FILES count)
message(STATUS "${count} fusing builds: no fused multiply-add outside the lanes' exp "
               "(${intended} there by intent)")
