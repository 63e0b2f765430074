# SPDX-License-Identifier: GPL-3.0-or-later
# The files the programs install besides themselves, laid out in the build
# tree as they are installed (build/share/...), so that a program finds its
# data at <bin>/../share/quorvix in both trees and the install rules copy
# one finished tree.
option(QUORVIX_DEBIAN_LAYOUT
       "Lay out the documentation as a Debian package wants it: compressed manual pages, doc/quorvix/copyright and changelog.gz"
       OFF)
set(QUORVIX_HOMEPAGE "https://example.org/quorvix" CACHE STRING
    "Home page, also the base address of the screenshot in the AppStream metadata")

set(QUORVIX_SHARE ${PROJECT_BINARY_DIR}/share)
set(data ${PROJECT_SOURCE_DIR}/data)

# Chip profiles, read at run time.
configure_file(${data}/chips.toml ${QUORVIX_SHARE}/quorvix/chips.toml COPYONLY)

if(QUORVIX_BUILD_WINDOW)
  configure_file(${data}/quorvix.desktop.in
                 ${QUORVIX_SHARE}/applications/${QUORVIX_APP_ID}.desktop @ONLY)
  configure_file(${data}/quorvix.metainfo.xml.in
                 ${QUORVIX_SHARE}/metainfo/${QUORVIX_APP_ID}.metainfo.xml @ONLY)
  # The newest release the metadata lists is the version being built.
  file(READ ${data}/quorvix.metainfo.xml.in metainfo)
  string(REGEX MATCH "<release version=\"([^\"]*)\"" newest "${metainfo}")
  if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "data/quorvix.metainfo.xml.in: the newest <release> is "
                        "${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
  endif()
endif()

# Manual pages, numbered with the project's version.
set(manuals)
if(QUORVIX_BUILD_CLI)
  list(APPEND manuals quorvix-plan.1)
endif()
if(QUORVIX_BUILD_WINDOW)
  list(APPEND manuals quorvix.1)
endif()
# Where the planner window is built, its page joins here:
#   if(TARGET quorvix-planner) list(APPEND manuals quorvix-planner.1) endif()
set(QUORVIX_MANUALS)
foreach(page IN LISTS manuals)
  set(configured ${PROJECT_BINARY_DIR}/man/${page})
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.in ${configured} @ONLY)
  if(QUORVIX_DEBIAN_LAYOUT)
    set(compressed ${QUORVIX_SHARE}/man/man1/${page}.gz)
    add_custom_command(
      OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E copy ${configured} ${QUORVIX_SHARE}/man/man1/${page}
      COMMAND gzip -9nf ${QUORVIX_SHARE}/man/man1/${page}
      DEPENDS ${configured}
      VERBATIM)
    list(APPEND QUORVIX_MANUALS ${compressed})
  else()
    configure_file(${configured} ${QUORVIX_SHARE}/man/man1/${page} COPYONLY)
    list(APPEND QUORVIX_MANUALS ${QUORVIX_SHARE}/man/man1/${page})
  endif()
endforeach()
add_custom_target(quorvix_manuals ALL DEPENDS ${QUORVIX_MANUALS})
