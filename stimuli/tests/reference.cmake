# Tests of the committed reference picture and of the photograph importer
# behind -DOMBREVAST_REFERENCE.
ombrevast_add_test(tst_reference
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_reference.cpp
    LIBRARIES ombrevast_stimuli_core GTest::gtest_main
)
# Always the committed picture, whichever reference this build uses.
target_compile_definitions(tst_reference PRIVATE
    OMBREVAST_COMMITTED_REFERENCE="${CMAKE_CURRENT_LIST_DIR}/../pictures/Image100.bmp")

ombrevast_add_test(tst_reference_import
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_reference_import.cpp
    LIBRARIES ombrevast_stimuli_core Qt6::Gui Qt6::Test
)
target_compile_definitions(tst_reference_import PRIVATE
    OMBREVAST_IMPORT_TOOL="$<TARGET_FILE:ombrevast_import_reference>")
add_dependencies(tst_reference_import ombrevast_import_reference)
