# The frontends that show the machine to a person: the game's SDL window (run_in_window) and
# the terminal of setup and the installer (run_in_terminal); in the browser build, the page's
# canvas stands in for the window.

# Host-side text and keys shared by all: code page 437, the window's font, screen pictures.
add_library(velmaro_frontend_common STATIC
    ${CMAKE_CURRENT_LIST_DIR}/cp437.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screen_frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screen_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sharp_scaler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_font.cpp
)
target_link_libraries(velmaro_frontend_common PUBLIC velmaro_platform)

if(EMSCRIPTEN)
    add_library(velmaro_window STATIC ${CMAKE_CURRENT_LIST_DIR}/web_frontend.cpp)
    target_link_libraries(velmaro_window PUBLIC velmaro_frontend_common)
    return()
endif()

find_package(SDL2 REQUIRED)
find_package(X11 REQUIRED)
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)

add_library(velmaro_window STATIC
    ${CMAKE_CURRENT_LIST_DIR}/screenshot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sdl_frontend.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x_window_manager.cpp
)
target_link_libraries(velmaro_window PUBLIC velmaro_frontend_common velmaro_png SDL2::SDL2 X11::X11)

add_library(velmaro_terminal STATIC ${CMAKE_CURRENT_LIST_DIR}/terminal_frontend.cpp)
target_link_libraries(velmaro_terminal PUBLIC velmaro_frontend_common PkgConfig::NCURSESW)
