# SPDX-License-Identifier: MIT
# `cpack -G DEB` in a build folder: a Debian package of everything that `cmake --install`
# installs, under /usr, its dependencies read from the program by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME zorbelcolorpicker)
set(CPACK_PACKAGE_VENDOR "The Zorbel Color Picker developers")
set(CPACK_PACKAGE_CONTACT "The Zorbel Color Picker developers <${PICKER_CONTACT_EMAIL}>")
# Debian's synopsis: a noun phrase without an article.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small colour picker for skin designers")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "One window shows one colour at a time as a big swatch, as decimal, #RRGGBB"
  "and red, green, blue text and on three sliders. Colours come from typing,"
  "the sliders, a gradient square, a web-safe grid, 140 named colours, a hue"
  "bar, any pixel of the screen and eleven memory slots kept between runs."
  "With --pick it picks one colour from the screen, prints it and exits, for"
  "scripts and keyboard shortcuts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
# Then what Debian's own packaging strips besides the symbols.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debianstrip.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
