# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by CPack from the install rules: the package
# preset (cmake --workflow --preset package) writes build-package/*.deb.
set(QUORVIX_MAINTAINER "The Quorvix developers <quorvix@example.org>" CACHE STRING
    "Maintainer of the Debian package, name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvix)
set(CPACK_PACKAGE_VENDOR "The Quorvix developers")
set(CPACK_PACKAGE_CONTACT ${QUORVIX_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${QUORVIX_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "frequency planner for PLL synthesizers with a multiplier")
# Lines under 80 columns: the package description is shown as written.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Quorvix plans the frequencies of an integer-N phase-locked loop whose VCO\n"
  "drives a frequency multiplier, as in microwave local oscillators. Given the\n"
  "wanted output, the multiplication order and the reference, it finds every\n"
  "reference divider R at which the feedback divider N puts the output exactly\n"
  "on frequency, to the hertz.\n"
  "\n"
  "The package holds the window, quorvix; the command-line planner,\n"
  "quorvix-plan, which lists every exact ratio over a range of R at once, or\n"
  "the nearest achievable outputs when none is exact; and the planner window,\n"
  "quorvix-planner, which plans the same as you type, for a chip's counters\n"
  "and limits, lists of multipliers and references, or a channel list.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries (dpkg-shlibdeps); the fonts are the
# stand-ins the window's design is measured with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")

if(QUORVIX_DEBIAN_LAYOUT)
  set(doc ${PROJECT_BINARY_DIR}/debian-doc)
  configure_file(${PROJECT_SOURCE_DIR}/data/debian/copyright ${doc}/copyright @ONLY)
  # One entry for the version being packaged; its date follows
  # SOURCE_DATE_EPOCH when set, so the package can be rebuilt bit for bit.
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${doc}/changelog
       "quorvix (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
       "  * Release ${PROJECT_VERSION}.\n\n"
       " -- ${QUORVIX_MAINTAINER}  ${date}\n")
  add_custom_command(
    OUTPUT ${doc}/changelog.gz
    COMMAND gzip -9nkf ${doc}/changelog
    DEPENDS ${doc}/changelog
    VERBATIM)
  add_custom_target(quorvix_debian_changelog ALL DEPENDS ${doc}/changelog.gz)
  install(FILES ${doc}/copyright ${doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(CPack)
