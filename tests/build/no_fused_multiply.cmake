# Fails when a build of the kernel that let its compiler fuse holds a fused
# multiply-add: only the kernel's own pragmas keep every product rounded
# there, and a lane set this CPU cannot run (whose bit tests skip) is held
# to it too.
#
# With EXACT_PRODUCTS=ON (the correctly rounded exp's builds) the one FMA the
# kernel writes itself is allowed: the a * b - p of the exp's exact products
# in the AVX2 and AVX-512 lanes (Lanes::product_error, packed:
# vfmsub{132,213,231}pd on ymm or zmm registers, at least one of which must
# be there) and in their scalar copy of its fast path
# (Lanes::scalar_product_error: vfmsub{132,213,231}sd). Every other form
# (vfmadd, vfnmadd, vfnmsub, packed xmm forms) is still refused: the kernel's
# sums of products contract to those. A contraction into an a * b - c
# elsewhere would pass this check; the fusing builds' bit tests, which run
# the AVX2 and AVX-512 lanes here, are what catch it.
#   cmake -DOBJDUMP=objdump "-DFILES=a.o;b.a" [-DEXACT_PRODUCTS=ON] -P no_fused_multiply.cmake
cmake_minimum_required(VERSION 3.18)
set(failures "")
set(intended 0)
foreach(file IN LISTS FILES)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${file} OUTPUT_VARIABLE code
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${file}")
  endif()
  string(REGEX MATCHALL "\tv?fn?m(add|sub)[0-9a-z]*[^\n]*" fused "${code}")
  if(EXACT_PRODUCTS)
    set(refused "")
    foreach(instruction IN LISTS fused)
      if(instruction MATCHES "^\tvfmsub(132|213|231)pd[ \t]+[^\n]*%[yz]mm[0-9]+$")
        math(EXPR intended "${intended} + 1")
      elseif(instruction MATCHES "^\tvfmsub(132|213|231)sd[ \t]+[^\n]*%xmm[0-9]+$")
      else()
        list(APPEND refused "${instruction}")
      endif()
    endforeach()
    set(fused "${refused}")
  endif()
  list(LENGTH fused count)
  if(count GREATER 0)
    list(GET fused 0 first)
    string(STRIP "${first}" first)
    string(APPEND failures "${file}: ${count} fused multiply-adds (${first} ...)\n")
  endif()
endforeach()
if(EXACT_PRODUCTS AND intended EQUAL 0)
  string(APPEND failures "no packed vfmsub of the exp's exact products in any fusing build\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH FILES count)
message(STATUS "${count} fusing builds: no fused multiply-add (${intended} intended exact-product FMAs)")
