# Installs BUILD into PREFIX and checks what a desktop and a user find there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(expected
    bin/tessarin
    bin/tessarin-demosim
    share/tessarin/merrowe.ini
    share/tessarin/towers.dat
    share/tessarin/en/merrowe.ini
    share/tessarin/en/towers.dat
    share/tessarin/flightgear-addon/addon-metadata.xml
    share/tessarin/flightgear-addon/addon-main.nas
    share/tessarin/flightgear-addon/COPYING
    share/applications/${APP_ID}.desktop
    share/applications/tessarin-demosim.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/man/man1/tessarin.1.gz
    share/man/man1/tessarin-demosim.1.gz)
set(sizes 16 22 24 32 48 64 128 256)
foreach(size IN LISTS sizes)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/tessarin.png)
endforeach()
foreach(file IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# The defaults are the shipped files, byte for byte.
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR}/../../dist ABSOLUTE)
foreach(name merrowe.ini towers.dat en/merrowe.ini en/towers.dat)
    file(SHA256 ${source}/${name} want)
    file(SHA256 ${PREFIX}/share/tessarin/${name} got)
    if(NOT want STREQUAL got)
        message(FATAL_ERROR "share/tessarin/${name} differs from dist/${name}")
    endif()
endforeach()

# A PNG's width and height stand in its header, after the signature and the
# IHDR chunk's length and type: 4 bytes each, big-endian, from byte 16.
foreach(size IN LISTS sizes)
    set(png ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/tessarin.png)
    file(READ ${png} signature LIMIT 8 HEX)
    file(READ ${png} dims OFFSET 16 LIMIT 8 HEX)
    math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(REPLACE "0x" "" hex ${hex})
    string(LENGTH ${hex} len)
    math(EXPR pad "8 - ${len}")
    string(REPEAT "0" ${pad} zeros)
    set(side "${zeros}${hex}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT dims STREQUAL "${side}${side}")
        message(FATAL_ERROR "${png}: not a ${size} x ${size} PNG (${signature}, ${dims})")
    endif()
endforeach()

# The add-on's metadata names its licence and the licence file beside it,
# which holds the project's licence.
file(READ ${PREFIX}/share/tessarin/flightgear-addon/addon-metadata.xml metadata)
string(REGEX MATCH "<designation type=\"string\">([^<]*)</designation>" _ "${metadata}")
set(designation "${CMAKE_MATCH_1}")
string(REGEX MATCH "<file type=\"string\">([^<]*)</file>" _ "${metadata}")
set(licence_file "${CMAKE_MATCH_1}")
if(NOT designation STREQUAL "GPL-3.0-or-later" OR licence_file STREQUAL "")
    message(FATAL_ERROR "the add-on's licence is '${designation}', its file '${licence_file}'")
endif()
file(SHA256 ${source}/../LICENSE want)
file(SHA256 ${PREFIX}/share/tessarin/flightgear-addon/${licence_file} got)
if(NOT want STREQUAL got)
    message(FATAL_ERROR "the add-on's licence file ${licence_file} is not the project's LICENSE")
endif()

# The menu entry starts the program by the name bin/ gives it, with the icon.
file(STRINGS ${PREFIX}/share/applications/${APP_ID}.desktop entry)
foreach(line "Exec=tessarin" "Icon=tessarin" "Categories=Game;Simulation;")
    list(FIND entry "${line}" at)
    if(at LESS 0)
        message(FATAL_ERROR "desktop entry lacks ${line}")
    endif()
endforeach()

# The demo simulator's entry: its own names in both languages, the same icon.
# (Read as one text: list elements cannot hold "[ja]".)
file(READ ${PREFIX}/share/applications/tessarin-demosim.desktop entry)
foreach(line "Exec=tessarin-demosim" "Icon=tessarin" "Name=Tessarin Demo Simulator"
             "Name[ja]=Tessarin デモシミュレーター" "StartupWMClass=tessarin-demosim")
    string(FIND "${entry}" "\n${line}\n" at)
    if(at LESS 0)
        message(FATAL_ERROR "demo simulator's desktop entry lacks ${line}")
    endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        ${PREFIX}/bin/tessarin --version
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^Tessarin [0-9]")
    message(FATAL_ERROR "installed tessarin --version: ${rc} '${out}'")
endif()
file(REMOVE_RECURSE ${PREFIX})
