# The libFuzzer targets, built only with -DOMBREVAST_FUZZ=ON and clang.
#
# ombrevast_instrument_for_fuzzing(<library>)
#   Coverage for the fuzzer and AddressSanitizer for out-of-bounds reads in the
#   library; whatever links it gets the matching run-time.
#
# ombrevast_add_fuzzer(<name> SOURCES <files...> LIBRARIES <targets...>
#                      TEST <test name> SEEDS <folder> [SEEDS_TARGET <target>]
#                      [OPTIONS <libFuzzer options...>])
#   One fuzzer, run by CTest (label fuzz) for a bounded time on the seeds, and
#   part of the target `ombrevast_fuzzers`, which the fuzz preset builds.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "OMBREVAST_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()
add_custom_target(ombrevast_fuzzers)

function(ombrevast_instrument_for_fuzzing library)
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link,address)
    target_link_options(${library} INTERFACE -fsanitize=fuzzer-no-link,address)
endfunction()

function(ombrevast_add_fuzzer name)
    cmake_parse_arguments(ARG "" "TEST;SEEDS;SEEDS_TARGET" "SOURCES;LIBRARIES;OPTIONS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    add_dependencies(ombrevast_fuzzers ${name})
    if(ARG_SEEDS_TARGET)
        add_dependencies(ombrevast_fuzzers ${ARG_SEEDS_TARGET})
    endif()
    # New inputs go to corpus/, the seeds stay as made.
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus-${name})
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME ${ARG_TEST}
        COMMAND ${name} -max_total_time=60 -print_final_stats=1 ${ARG_OPTIONS} ${corpus} ${ARG_SEEDS})
    set_tests_properties(${ARG_TEST} PROPERTIES LABELS fuzz TIMEOUT 180)
endfunction()
