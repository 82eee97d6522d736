# ombrevast_add_test(<name> SOURCES <files...> LIBRARIES <targets...>
#                    [ENVIRONMENT <VAR=value...>] [LABELS <labels...>] [TIMEOUT <s>]
#                    [SLOW] [XVFB <width>x<height>x<depth>])
#
# One way to register every compiled test with CTest: the target <name> and
# the test of the same name. Tests link the subsystem libraries; they never
# compile a subsystem's sources again.
#
# A test runs on Qt's offscreen platform, unless it asks for XVFB: then it
# runs under an X server of its own of that screen size (tools/with-xvfb.sh),
# on Qt's xcb platform and with no session bus, and is labelled realwindow.
#
# Every test so registered is labelled quick, for the edit-test loop
# (ctest --preset quick, or ctest -L quick), unless it is SLOW (labelled slow
# instead: seconds, not a blink), needs an X server, or carries labels of its
# own (soak, timing, ...), which mark the long runs.
function(ombrevast_add_test name)
    cmake_parse_arguments(ARG "SLOW" "TIMEOUT;XVFB" "SOURCES;LIBRARIES;ENVIRONMENT;LABELS"
        ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    set(labels ${ARG_LABELS})
    if(ARG_XVFB)
        add_test(NAME ${name}
            COMMAND sh ${PROJECT_SOURCE_DIR}/tools/with-xvfb.sh -s ${ARG_XVFB} --
                    $<TARGET_FILE:${name}>)
        set(env QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: ${ARG_ENVIRONMENT})
        list(APPEND labels realwindow)
    else()
        add_test(NAME ${name} COMMAND ${name})
        set(env QT_QPA_PLATFORM=offscreen ${ARG_ENVIRONMENT})
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
    if(ARG_SLOW)
        list(APPEND labels slow)
    elseif(NOT labels)
        list(APPEND labels quick)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
endfunction()

# ombrevast_add_script_test(<name> SCRIPT <file> [ARGS <arguments...>]
#                           [XVFB <width>x<height>x<depth> | MUTTER <width>x<height>]
#                           [LABELS <labels...>] [TIMEOUT <s>] [SKIP_RETURN_CODE <n>])
#
# A test that runs a bash script: under an X server of its own of that size
# (XVFB: tools/with-xvfb.sh, labelled realwindow) or on a headless mutter of
# its own with a monitor of that size (MUTTER: tools/with-mutter.sh,
# labelled wayland). The time limit is 300 s unless TIMEOUT says otherwise;
# SKIP_RETURN_CODE is the status by which the script says it skipped.
function(ombrevast_add_script_test name)
    cmake_parse_arguments(ARG "" "SCRIPT;XVFB;MUTTER;TIMEOUT;SKIP_RETURN_CODE" "ARGS;LABELS"
        ${ARGN})
    set(command bash ${ARG_SCRIPT} ${ARG_ARGS})
    set(labels ${ARG_LABELS})
    if(ARG_XVFB)
        set(command sh ${PROJECT_SOURCE_DIR}/tools/with-xvfb.sh -s ${ARG_XVFB} -- ${command})
        list(APPEND labels realwindow)
    elseif(ARG_MUTTER)
        set(command sh ${PROJECT_SOURCE_DIR}/tools/with-mutter.sh -s ${ARG_MUTTER} -- ${command})
        list(APPEND labels wayland)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_test(NAME ${name} COMMAND ${command})
    list(REMOVE_DUPLICATES labels)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${labels}")
    if(DEFINED ARG_SKIP_RETURN_CODE)
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${ARG_SKIP_RETURN_CODE})
    endif()
endfunction()
