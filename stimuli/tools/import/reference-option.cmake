# Building with the experimenter's own photograph instead of the committed
# rendering (stimuli/pictures/Image100.bmp):
#
#   -DOMBREVAST_REFERENCE=path/to/photo.jpg      PNG, JPEG or BMP, any size
#   -DOMBREVAST_REFERENCE_HUE_ROTATE=ON          turn its hues by 180 degrees,
#                                                for ordinary red strawberries
#
# The photograph is centre-cropped to a square and scaled to 857 x 857 in
# linear light (ombrevast_import_reference); the result, written into the
# build tree, becomes OMBREVAST_REFERENCE_BMP, from which the level pictures
# are made. Left empty, nothing here changes the build.

set(OMBREVAST_REFERENCE "" CACHE FILEPATH
    "Photograph (PNG, JPEG or BMP) to build the reference picture from; empty: the committed picture")
option(OMBREVAST_REFERENCE_HUE_ROTATE "Turn the hues of OMBREVAST_REFERENCE by 180 degrees" OFF)

add_library(ombrevast_photo_import STATIC
    ${CMAKE_CURRENT_LIST_DIR}/photoimport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/photoimport.h
)
target_include_directories(ombrevast_photo_import PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(ombrevast_photo_import PUBLIC Qt6::Gui ombrevast_stimuli_core)
add_executable(ombrevast_import_reference ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(ombrevast_import_reference PRIVATE ombrevast_photo_import)

if(OMBREVAST_REFERENCE)
    if(DEFINED OMBREVAST_REFERENCE_BMP)
        message(FATAL_ERROR "OMBREVAST_REFERENCE and OMBREVAST_REFERENCE_BMP are both set; give only one")
    endif()
    get_filename_component(photo "${OMBREVAST_REFERENCE}" ABSOLUTE)
    if(NOT EXISTS "${photo}")
        message(FATAL_ERROR "OMBREVAST_REFERENCE: ${photo}: no such file")
    endif()
    if(IS_DIRECTORY "${photo}")
        message(FATAL_ERROR "OMBREVAST_REFERENCE: ${photo}: a directory, not a photograph")
    endif()
    set(reference_dir ${CMAKE_CURRENT_BINARY_DIR}/reference)
    set(reference_bmp ${reference_dir}/Image100.bmp)
    set(hue_flag "")
    if(OMBREVAST_REFERENCE_HUE_ROTATE)
        set(hue_flag --hue-rotate)
    endif()
    # Rewritten only when the choice changes, so that switching the hue
    # rotation alone remakes the picture with every generator.
    file(CONFIGURE OUTPUT ${reference_dir}/options.txt
        CONTENT "photo=${photo}\nhue-rotate=${OMBREVAST_REFERENCE_HUE_ROTATE}\n")
    add_custom_command(
        OUTPUT ${reference_bmp}
        COMMAND ombrevast_import_reference ${hue_flag} ${photo} ${reference_bmp}
        DEPENDS ombrevast_import_reference ${photo} ${reference_dir}/options.txt
        COMMENT "Making the reference picture from ${photo}"
        VERBATIM
    )
    set(OMBREVAST_REFERENCE_BMP ${reference_bmp})
    message(STATUS "Reference picture: made from ${photo}")
endif()
