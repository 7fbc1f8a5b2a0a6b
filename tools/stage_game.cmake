# Gathers what the game's installation disks carry into one directory, as the installed game
# keeps it: the programs and the data files, without the saves and settings that playing from
# the build directory leaves there.
#   cmake -DDATA=<data dir> -DSTAGE=<stage dir> "-DPROGRAMS=a;b" -P stage_game.cmake
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${DATA}/ DESTINATION ${STAGE}
    PATTERN "*.SAV" EXCLUDE
    PATTERN "*.sav" EXCLUDE
    PATTERN "VELMARO.CFG" EXCLUDE)
foreach(program ${PROGRAMS})
    file(COPY ${program} DESTINATION ${STAGE})
endforeach()
