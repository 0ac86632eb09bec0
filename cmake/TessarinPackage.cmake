# The Debian package (cpack in a build configured by scripts/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TESSARIN_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tessarin developers <tessarin@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tower view camera changer for flight simulators")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tessarin keeps a database of tower-view spots (airports, favourites and other "
    "places) and puts a flight simulator's tower view at the spot you pick or at "
    "your aircraft. In Orvane mode it moves the tower view every few seconds to a "
    "new point near the flying aircraft, so that the aircraft flies past the "
    "camera.\n"
    "It talks to FlightGear over its property protocol and comes with a demo "
    "simulator, tessarin-demosim. Its interface is Japanese.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
# The libraries come from dpkg-shlibdeps. A Japanese font is needed besides:
# the windows name IPA Gothic and Noto Sans CJK JP.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS flightgear)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
