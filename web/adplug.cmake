# libadplug's two OPL cores for the browser build, compiled from Debian's source package of the
# library (fetched into the build directory at configure time, never kept in the repository):
# the same cores as the installed library links natively. Defines the target velmaro_adplug.
set(adplug_root ${CMAKE_BINARY_DIR}/adplug-source)
execute_process(
    COMMAND ${CMAKE_SOURCE_DIR}/tools/fetch_adplug_source.sh ${adplug_root}
    RESULT_VARIABLE adplug_fetched)
if(NOT adplug_fetched EQUAL 0)
    message(FATAL_ERROR "Could not fetch libadplug's Debian source package with apt-get source")
endif()
set(adplug_src ${adplug_root}/adplug/src)
# The programs include <adplug/...>, as from the installed library.
file(MAKE_DIRECTORY ${adplug_root}/include/adplug)
foreach(header opl.h emuopl.h fmopl.h nemuopl.h nukedopl.h)
    configure_file(${adplug_src}/${header} ${adplug_root}/include/adplug/${header} COPYONLY)
endforeach()
add_library(velmaro_adplug STATIC
    ${adplug_src}/emuopl.cpp ${adplug_src}/fmopl.c ${adplug_src}/nemuopl.cpp
    ${adplug_src}/nukedopl.c)
target_include_directories(velmaro_adplug SYSTEM PUBLIC ${adplug_root}/include)
target_include_directories(velmaro_adplug PRIVATE ${adplug_src})
# Their own code, built as Debian builds it: our warning flags are not theirs to meet.
target_compile_options(velmaro_adplug PRIVATE -w)
