# Writes the Octave package <NAME>-<VERSION>.tar.gz into OUTPUT_DIR:
#   cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DNAME=... -DVERSION=... -P assemble.cmake
# Layout: DESCRIPTION, COPYING, INDEX, inst/ (help files), src/ (Makefile
# and the sources it compiles). The plug-ins, their flags and export lists
# come from build-settings.txt.
foreach(var SOURCE_DIR OUTPUT_DIR NAME VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "assemble.cmake needs -D${var}=...")
  endif()
endforeach()

# The plug-ins, flags and export lists, with paths relative to src/.
include(${SOURCE_DIR}/cmake/build_settings.cmake)
rbf_read_build_settings(${SOURCE_DIR}/build-settings.txt "")
string(JOIN " " PACKAGE_PLUGINS ${RBF_BUILT_PLUGINS})
string(JOIN " " PACKAGE_CXXFLAGS ${RBF_MEX_FLAGS_GNU} ${RBF_EXACT_FLAGS_GNU} ${RBF_LAYOUT_FLAGS_GNU})
string(JOIN ", " PACKAGE_PLUGIN_LIST ${RBF_BUILT_PLUGINS})
string(JOIN " " PACKAGE_INFO_PLUGINS ${RBF_INFO_PLUGINS})
include(${SOURCE_DIR}/cmake/build_identity.cmake)
rbf_sources_digest(${SOURCE_DIR} "${RBF_PLUGINS}" SOURCES_DIGEST)

set(stage ${OUTPUT_DIR}/${NAME}-package-stage)
set(top ${stage}/${NAME}-${VERSION})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${top}/inst ${top}/src/gateways ${top}/src/kernel)

string(TIMESTAMP DATE "%Y-%m-%d" UTC)  # honours SOURCE_DATE_EPOCH
configure_file(${SOURCE_DIR}/package/DESCRIPTION.in ${top}/DESCRIPTION @ONLY)
file(COPY ${SOURCE_DIR}/COPYING DESTINATION ${top})
configure_file(${SOURCE_DIR}/package/Makefile.in ${top}/src/Makefile @ONLY)
rbf_write_digest_header(${top}/src/rbf_sources_digest.h ${SOURCES_DIGEST})
# pkg's INDEX: the package, its categories (the plug-ins, the cluster
# helper, the build's description) and their functions, one a line.
list(TRANSFORM RBF_PLUGINS PREPEND " " OUTPUT_VARIABLE index_lines)
list(TRANSFORM RBF_INFO_PLUGINS PREPEND " " OUTPUT_VARIABLE info_lines)
list(TRANSFORM RBF_OCTAVE_HELPERS PREPEND " " OUTPUT_VARIABLE helper_lines)
string(JOIN "\n" index "${NAME} >> Gaussian-kernel expansions" "Kernel values" ${index_lines}
            "The build" ${info_lines} "Scale-out" ${helper_lines})
file(WRITE ${top}/INDEX "${index}\n")
foreach(plugin IN LISTS RBF_BUILT_PLUGINS)
  file(COPY ${SOURCE_DIR}/gateways/${plugin}.m DESTINATION ${top}/inst)
  file(COPY ${SOURCE_DIR}/gateways/${plugin}.cpp DESTINATION ${top}/src/gateways)
endforeach()
foreach(helper IN LISTS RBF_OCTAVE_HELPERS)
  file(COPY ${SOURCE_DIR}/gateways/${helper}.m DESTINATION ${top}/inst)
endforeach()
# The declarations beside the plug-ins (rbfcluster reads them), and the
# helpers' private functions.
file(GLOB declarations ${SOURCE_DIR}/gateways/*.decl)
file(COPY ${declarations} ${SOURCE_DIR}/gateways/private DESTINATION ${top}/inst)
# The frame's headers, all of them (mex_frame.h and what it includes), and
# the declarations the gateways read.
file(GLOB frame_headers ${SOURCE_DIR}/gateways/*.h ${SOURCE_DIR}/gateways/*.decl)
file(COPY ${frame_headers} ${SOURCE_DIR}/${RBF_EXPORTS_FILE_MACOS}
          ${SOURCE_DIR}/${RBF_EXPORTS_FILE_WINDOWS} ${SOURCE_DIR}/${RBF_EXPORTS_FILE_OTHER}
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
