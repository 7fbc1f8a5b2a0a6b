# Gathers what the game's installation disks carry into one directory, as the installed game
# keeps it: the programs, stripped of their debug information, and the game's data files
# (never the saves and settings that playing may leave in the data directory).
#   cmake -DDATA=<data dir> -DSTAGE=<stage dir> "-DPROGRAMS=a;b" -DSTRIP=<strip>
#         "-DDATA_PATTERNS=PATTERN;*.RAW;..." -P stage_game.cmake
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${DATA}/ DESTINATION ${STAGE} FILES_MATCHING ${DATA_PATTERNS})
foreach(program ${PROGRAMS})
    file(COPY ${program} DESTINATION ${STAGE})
    get_filename_component(name ${program} NAME)
    execute_process(COMMAND ${STRIP} ${STAGE}/${name} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
