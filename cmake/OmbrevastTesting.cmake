# ombrevast_add_test(<name> SOURCES <files...> LIBRARIES <targets...>
#                    [ENVIRONMENT <VAR=value...>] [LABELS <labels...>] [TIMEOUT <s>]
#                    [SLOW])
#
# One way to register every test with CTest. Tests link the subsystem
# libraries; they never compile a subsystem's sources again.
#
# Every test so registered is labelled quick, for the edit-test loop
# (ctest --preset quick, or ctest -L quick), unless it is SLOW (labelled slow
# instead: seconds, not a blink) or carries labels of its own (soak,
# realwindow, ...), which mark the long runs.
function(ombrevast_add_test name)
    cmake_parse_arguments(ARG "SLOW" "TIMEOUT" "SOURCES;LIBRARIES;ENVIRONMENT;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    add_test(NAME ${name} COMMAND ${name})
    set(env QT_QPA_PLATFORM=offscreen ${ARG_ENVIRONMENT})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
    set(labels ${ARG_LABELS})
    if(ARG_SLOW)
        list(APPEND labels slow)
    elseif(NOT ARG_LABELS)
        list(APPEND labels quick)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
endfunction()
