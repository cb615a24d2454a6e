# Per-target settings of the project: warnings, sanitizers and, for code whose
# results are checked bit for bit, strict floating point.

function(korvex_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(KORVEX_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=${KORVEX_SANITIZE} -fno-omit-frame-pointer
                                             -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=${KORVEX_SANITIZE})
  endif()
endfunction()

# The calculation code's results are fixed to the bit: no fused
# multiply-add contraction, no fast-math, IEEE single and double as written.
function(korvex_strict_fp target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

# korvex_add_gtest(NAME <name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [SERIAL])
# One GoogleTest executable whose tests are registered with CTest one by one.
function(korvex_add_gtest)
  cmake_parse_arguments(ARG "SERIAL" "NAME" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  korvex_target_defaults(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set(props LABELS "${ARG_LABELS}")
  if(ARG_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(ARG_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${ARG_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# korvex_installed(<target>...): the targets whose outputs `cmake --install`
# puts into the folder. The target korvex_dist builds these and what they
# need, none of the tests (scripts/run); every install() names its target here.
function(korvex_installed)
  set_property(GLOBAL APPEND PROPERTY KORVEX_INSTALLED_TARGETS ${ARGN})
endfunction()
