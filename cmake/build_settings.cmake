# Reads build-settings.txt (the plug-ins, the exactness flags, the export
# lists) into variables of the caller's scope:
#   RBF_PLUGINS                                 the plug-ins' names, in order
#   RBF_INFO_PLUGINS                            the plug-in that describes the build
#   RBF_BUILT_PLUGINS                           both, all a build makes
#   RBF_OCTAVE_HELPERS                          Octave's helpers (.m files)
#   RBF_EXACT_FLAGS_GNU, RBF_EXACT_FLAGS_MSVC   on every compile
#   RBF_MEX_FLAGS_GNU, RBF_MEX_FLAGS_MSVC       what a mex build adds
#   RBF_EXPORTS_FILE_<SYSTEM>, RBF_EXPORTS_FLAG_<SYSTEM>
#                                               for MACOS, WINDOWS and OTHER
# The export files' paths start with PATH_PREFIX (the source folder and a
# slash, or empty for paths relative to it).
function(rbf_read_build_settings settings_file path_prefix)
  file(STRINGS "${settings_file}" lines REGEX "^[a-z-]+:")
  set(plugins)
  set(helpers)
  set(info)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([a-z-]+): *(.*)$" _ "${line}")
    set(key ${CMAKE_MATCH_1})
    separate_arguments(words UNIX_COMMAND "${CMAKE_MATCH_2}")
    string(TOUPPER "${key}" upper)
    if(key STREQUAL "plugin")
      list(APPEND plugins ${words})
    elseif(key STREQUAL "info-plugin")
      list(APPEND info ${words})
    elseif(key STREQUAL "octave-helper")
      list(APPEND helpers ${words})
    elseif(key MATCHES "^exports-")
      string(REGEX REPLACE "^EXPORTS-" "" system "${upper}")
      list(LENGTH words count)
      if(NOT count EQUAL 2)
        message(FATAL_ERROR "${settings_file}: '${key}' needs two words, the export list's file and the "
                            "linker flag that takes it; it has ${count}: '${CMAKE_MATCH_2}'")
      endif()
      list(GET words 0 list_file)
      list(GET words 1 flag)
      set(RBF_EXPORTS_FILE_${system} "${path_prefix}${list_file}" PARENT_SCOPE)
      set(RBF_EXPORTS_FLAG_${system} "${flag}${path_prefix}${list_file}" PARENT_SCOPE)
    elseif(key MATCHES "^(exact|mex)-(gnu|msvc)$")
      string(REGEX REPLACE "^([A-Z]+)-([A-Z]+)$" "RBF_\\1_FLAGS_\\2" variable "${upper}")
      set(${variable} ${words} PARENT_SCOPE)
    else()
      message(FATAL_ERROR "${settings_file}: unknown setting '${key}'")
    endif()
  endforeach()
  if(NOT plugins)
    message(FATAL_ERROR "${settings_file} lists no plug-in")
  endif()
  set(RBF_PLUGINS ${plugins} PARENT_SCOPE)
  set(RBF_INFO_PLUGINS ${info} PARENT_SCOPE)
  set(RBF_BUILT_PLUGINS ${plugins} ${info} PARENT_SCOPE)
  set(RBF_OCTAVE_HELPERS ${helpers} PARENT_SCOPE)
endfunction()
