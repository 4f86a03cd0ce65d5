# A build's identity, which rbfcluster compares between the client and each
# host: the digest of the sources every plug-in is compiled from, and the
# kernel's exp. CMake, rbfbuild.m and the package's Makefile each write it
# beside the plug-ins as build-identity.txt:
#   sources: <digest>
#   exp: <platform or correctly_rounded>
# and compile it into rbfinfo (its field `identity`, the same text): each
# writes the digest into rbf_sources_digest.h, which rbfinfo.cpp includes
# where RBF_HAVE_SOURCES_DIGEST is defined, and the kernel names its exp.
# The digest is the SHA-256 of one line "<path> <SHA-256 of the file>\n" a
# file, in sorted order of the paths relative to the source folder: every
# file of kernel/, every header of gateways/ (mex_frame.h and the frame's
# own headers), every declaration (gateways/*.decl) and gateways/<plug-in>.cpp of each plug-in. rbfbuild.m
# computes the same.
#
# As a script, writes OUTPUT and, given HEADER, that header:
#   cmake -DSOURCE_DIR=... -DEXP=... -DOUTPUT=... [-DHEADER=...] -P build_identity.cmake
function(rbf_sources_digest source_dir plugins out_var)
  file(GLOB files RELATIVE ${source_dir} LIST_DIRECTORIES false ${source_dir}/kernel/*)
  file(GLOB frame RELATIVE ${source_dir} LIST_DIRECTORIES false ${source_dir}/gateways/*.h
       ${source_dir}/gateways/*.decl)
  list(APPEND files ${frame})
  foreach(plugin IN LISTS plugins)
    list(APPEND files gateways/${plugin}.cpp)
  endforeach()
  list(SORT files)
  set(lines "")
  foreach(file IN LISTS files)
    file(SHA256 ${source_dir}/${file} file_digest)
    string(APPEND lines "${file} ${file_digest}\n")
  endforeach()
  string(SHA256 digest "${lines}")
  set(${out_var} ${digest} PARENT_SCOPE)
endfunction()

# The header rbfinfo.cpp reads the digest from.
function(rbf_write_digest_header header digest)
  file(WRITE ${header} "// Written by the build: the digest of the sources (cmake/build_identity.cmake).\n"
                       "#define RBF_SOURCES_DIGEST \"${digest}\"\n")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(var SOURCE_DIR EXP OUTPUT)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "build_identity.cmake needs -D${var}=...")
    endif()
  endforeach()
  include(${CMAKE_CURRENT_LIST_DIR}/build_settings.cmake)
  rbf_read_build_settings(${SOURCE_DIR}/build-settings.txt "")
  rbf_sources_digest(${SOURCE_DIR} "${RBF_PLUGINS}" digest)
  file(WRITE ${OUTPUT} "sources: ${digest}\nexp: ${EXP}\n")
  if(DEFINED HEADER)
    rbf_write_digest_header(${HEADER} ${digest})
  endif()
endif()
