# Where `cmake --install` puts the programs, their default files, the menu
# entry, the icon, the AppStream metadata and the manual pages.
include(GNUInstallDirs)

set(TESSARIN_DIST ${PROJECT_SOURCE_DIR}/dist)
set(TESSARIN_DEFAULT_FILES ${TESSARIN_DIST}/merrowe.ini ${TESSARIN_DIST}/towers.dat)
# Their English twins, which a first start in English copies instead.
set(TESSARIN_ENGLISH_DEFAULT_FILES ${TESSARIN_DIST}/en/merrowe.ini ${TESSARIN_DIST}/en/towers.dat)

# The build tree holds the defaults where an installed program finds them
# (../share/tessarin beside bin/), so build/app/tessarin starts as it will
# once installed.
foreach(file IN LISTS TESSARIN_DEFAULT_FILES)
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${PROJECT_BINARY_DIR}/share/tessarin/${name} COPYONLY)
endforeach()
foreach(file IN LISTS TESSARIN_ENGLISH_DEFAULT_FILES)
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${PROJECT_BINARY_DIR}/share/tessarin/en/${name} COPYONLY)
endforeach()

foreach(program tessarin tessarin-demosim)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
install(FILES ${TESSARIN_DEFAULT_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessarin)
install(FILES ${TESSARIN_ENGLISH_DEFAULT_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessarin/en)
# FlightGear loads it with --addon=<prefix>/share/tessarin/flightgear-addon.
install(FILES ${TESSARIN_DIST}/flightgear-addon/addon-metadata.xml
              ${TESSARIN_DIST}/flightgear-addon/addon-main.nas
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tessarin/flightgear-addon)
# The licence file the add-on's metadata names, beside it: FlightGear refuses
# an add-on whose licence file is missing. (In the source tree it is a link to
# LICENSE.)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tessarin/flightgear-addon RENAME COPYING)
# The demo simulator has its own menu entry, so that a first-time user can
# try Tessarin without FlightGear.
install(FILES ${TESSARIN_DIST}/desktop/${TESSARIN_APP_ID}.desktop
              ${TESSARIN_DIST}/desktop/tessarin-demosim.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TESSARIN_DIST}/desktop/${TESSARIN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(TARGET tessarin_icons)
    install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/hicolor
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# Compressed without a time stamp, so that equal sources give equal files.
find_program(TESSARIN_GZIP gzip REQUIRED)
function(tessarin_gzip source output)
    string(REGEX REPLACE "\\.gz$" "" plain ${output})
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
        COMMAND ${TESSARIN_GZIP} -9nf ${plain}
        DEPENDS ${source}
        VERBATIM)
endfunction()

set(_compressed "")
foreach(page tessarin tessarin-demosim)
    tessarin_gzip(${TESSARIN_DIST}/man/${page}.1 ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
    list(APPEND _compressed ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
    install(FILES ${PROJECT_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(TESSARIN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tessarin)
install(FILES ${TESSARIN_DIST}/debian/copyright DESTINATION ${TESSARIN_DOC_DIR})

# The Debian package's own change log, only in the package build.
option(TESSARIN_DEBIAN_PACKAGE "Install the files of the Debian package" OFF)
set(TESSARIN_DEBIAN_REVISION 1)
set(TESSARIN_DEBIAN_VERSION ${PROJECT_VERSION}-${TESSARIN_DEBIAN_REVISION})
if(TESSARIN_DEBIAN_PACKAGE)
    configure_file(${TESSARIN_DIST}/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog
                   @ONLY)
    tessarin_gzip(${PROJECT_BINARY_DIR}/debian/changelog
                  ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
    list(APPEND _compressed ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
    install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz DESTINATION ${TESSARIN_DOC_DIR})
endif()
add_custom_target(tessarin_compressed_docs ALL DEPENDS ${_compressed})
