# The Debian package (cpack in a build configured by scripts/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TESSARIN_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tessarin developers <tessarin@example.org>")
# Not "games": that section keeps its programs in /usr/games, these are in bin/.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tower view camera changer for flight simulators")
# Lines as they show in the package tools, at most 80 characters.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tessarin keeps a database of tower-view spots (airports, favourites and\n"
    "other places) and puts a flight simulator's tower view at the spot you pick\n"
    "or at your aircraft. In Orvane mode it moves the tower view every few\n"
    "seconds to a new point near the flying aircraft, so that the aircraft flies\n"
    "past the camera.\n"
    "\n"
    "It talks to FlightGear over its property protocol, selects FlightGear's\n"
    "Tower View by itself, and comes with a demo simulator, tessarin-demosim.\n"
    "\n"
    "Its interface is Japanese or English. It follows the desktop's language\n"
    "(Japanese on a Japanese desktop or where none is set, else English);\n"
    "the LANGUAGE key in the\n"
    "[INTERFACE] section of merrowe.ini (auto, ja or en) chooses otherwise.")
# The libraries come from dpkg-shlibdeps. Besides them the windows need a
# Japanese font (they are drawn in IPA Gothic, else Noto Sans CJK JP) and Qt's
# own Japanese texts (qtbase_ja.qm: the standard buttons of the message boxes).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS flightgear)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
