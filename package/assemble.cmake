# Writes the Octave package <NAME>-<VERSION>.tar.gz into OUTPUT_DIR:
#   cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DNAME=... -DVERSION=... -P assemble.cmake
# Layout: DESCRIPTION, COPYING, INDEX, inst/ (help files), src/ (Makefile
# and the sources it compiles).
foreach(var SOURCE_DIR OUTPUT_DIR NAME VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "assemble.cmake needs -D${var}=...")
  endif()
endforeach()

set(stage ${OUTPUT_DIR}/${NAME}-package-stage)
set(top ${stage}/${NAME}-${VERSION})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${top}/inst ${top}/src/gateways ${top}/src/kernel)

string(TIMESTAMP DATE "%Y-%m-%d" UTC)  # honours SOURCE_DATE_EPOCH
configure_file(${SOURCE_DIR}/package/DESCRIPTION.in ${top}/DESCRIPTION @ONLY)
file(COPY ${SOURCE_DIR}/COPYING ${SOURCE_DIR}/package/INDEX DESTINATION ${top})
file(COPY ${SOURCE_DIR}/package/Makefile DESTINATION ${top}/src)
foreach(plugin rbfpair rbfeval rbfmagnitude rbfevalpoints rbfgram)
  file(COPY ${SOURCE_DIR}/gateways/${plugin}.m DESTINATION ${top}/inst)
  file(COPY ${SOURCE_DIR}/gateways/${plugin}.cpp DESTINATION ${top}/src/gateways)
endforeach()
file(COPY ${SOURCE_DIR}/gateways/mex_frame.h ${SOURCE_DIR}/gateways/exports.map
          ${SOURCE_DIR}/gateways/exports.ld64 ${SOURCE_DIR}/gateways/exports.def
     DESTINATION ${top}/src/gateways)
file(GLOB kernel_sources ${SOURCE_DIR}/kernel/*)
file(COPY ${kernel_sources} DESTINATION ${top}/src/kernel)

set(tarball ${OUTPUT_DIR}/${NAME}-${VERSION}.tar.gz)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${tarball} ${NAME}-${VERSION}
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE status)
file(REMOVE_RECURSE ${stage})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not write ${tarball}")
endif()
message(STATUS "Octave package: ${tarball}")
