# Compiled HTML help (.CHM) from HTML sources, with chmcmd at build time.
#
# korvex_add_help(TARGET <target> OUTPUT <file.CHM> TITLE <title>
#                 DEFAULT_TOPIC <file.htm> [LANGUAGE <lcid text>] SOURCES <files...>)
# Builds OUTPUT as part of ALL. SOURCES are relative to the current source
# folder; the help file holds them under their bare names, side by side.

find_program(KORVEX_CHMCMD chmcmd REQUIRED)

function(korvex_add_help)
  cmake_parse_arguments(ARG "" "TARGET;OUTPUT;TITLE;DEFAULT_TOPIC;LANGUAGE" "SOURCES" ${ARGN})
  if(NOT ARG_LANGUAGE)
    set(ARG_LANGUAGE "0x409 English (United States)")
  endif()
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}.stage)
  get_filename_component(compiled ${ARG_OUTPUT} NAME)

  set(files "")
  set(inputs "")
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(name ${src} NAME)
    string(APPEND files "${name}\n")
    list(APPEND inputs ${CMAKE_CURRENT_SOURCE_DIR}/${src})
  endforeach()
  set(project ${stage}/${ARG_TARGET}.hhp)
  file(CONFIGURE OUTPUT ${project} CONTENT "[OPTIONS]
Compatibility=1.1 or later
Compiled file=${compiled}
Default topic=${ARG_DEFAULT_TOPIC}
Display compile progress=No
Language=${ARG_LANGUAGE}
Title=${ARG_TITLE}

[FILES]
${files}" @ONLY)

  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${inputs} ${stage}
    COMMAND ${CMAKE_COMMAND} -E remove -f ${stage}/${compiled}
    COMMAND ${KORVEX_CHMCMD} --verbosity 0 ${ARG_TARGET}.hhp
    COMMAND ${CMAKE_COMMAND} -E copy ${stage}/${compiled} ${ARG_OUTPUT}
    WORKING_DIRECTORY ${stage}
    DEPENDS ${inputs} ${project}
    COMMENT "Compiling help ${compiled}"
    VERBATIM)
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${ARG_OUTPUT})
endfunction()
