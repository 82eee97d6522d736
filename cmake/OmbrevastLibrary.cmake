# ombrevast_add_plain_library(<name> <sources...>)
#
# A static library of plain C++ with no Qt (no moc, uic or rcc run on it),
# whose headers are included by their layer from the project's root
# (#include "files/atomicwrite.h"): the durable writers, the level table,
# the record.
function(ombrevast_add_plain_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
