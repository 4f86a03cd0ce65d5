# Reads build-settings.txt (the exactness flags, the export lists) and the
# plug-ins' declarations beside it (gateways/<name>.decl, one a plug-in) into
# variables of the caller's scope:
#   RBF_PLUGINS                                 the declared plug-ins, by name
#   RBF_INFO_PLUGINS                            the plug-in that describes the build
#   RBF_BUILT_PLUGINS                           both, all a build makes
#   RBF_OCTAVE_HELPERS                          Octave's helpers (.m files)
#   RBF_EXACT_FLAGS_GNU, RBF_EXACT_FLAGS_MSVC   on every compile
#   RBF_MEX_FLAGS_GNU, RBF_MEX_FLAGS_MSVC       what a mex build adds
#   RBF_LAYOUT_FLAGS_GNU                        where code lies, on every compile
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
      message(FATAL_ERROR "${settings_file}: 'plugin: ${CMAKE_MATCH_2}': a plug-in is declared by "
                          "its gateways/<name>.decl, not listed here")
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
    elseif(key MATCHES "^(exact|mex|layout)-(gnu|msvc)$")
      string(REGEX REPLACE "^([A-Z]+)-([A-Z]+)$" "RBF_\\1_FLAGS_\\2" variable "${upper}")
      set(${variable} ${words} PARENT_SCOPE)
    else()
      message(FATAL_ERROR "${settings_file}: unknown setting '${key}'")
    endif()
  endforeach()
  get_filename_component(source_dir "${settings_file}" DIRECTORY)
  file(GLOB declarations RELATIVE "${source_dir}/gateways" "${source_dir}/gateways/*.decl")
  list(SORT declarations)
  foreach(declaration IN LISTS declarations)
    string(REGEX REPLACE "[.]decl$" "" plugin "${declaration}")
    if(NOT EXISTS "${source_dir}/gateways/${plugin}.cpp" OR NOT EXISTS "${source_dir}/gateways/${plugin}.m")
      message(FATAL_ERROR "gateways/${declaration} declares a plug-in without its gateway "
                          "gateways/${plugin}.cpp or its help gateways/${plugin}.m")
    endif()
    list(APPEND plugins ${plugin})
  endforeach()
  if(NOT plugins)
    message(FATAL_ERROR "${source_dir}/gateways holds no plug-in's declaration (<name>.decl)")
  endif()
  set(RBF_PLUGINS ${plugins} PARENT_SCOPE)
  set(RBF_INFO_PLUGINS ${info} PARENT_SCOPE)
  set(RBF_BUILT_PLUGINS ${plugins} ${info} PARENT_SCOPE)
  set(RBF_OCTAVE_HELPERS ${helpers} PARENT_SCOPE)
endfunction()
