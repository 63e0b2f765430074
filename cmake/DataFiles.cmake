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
# Register maps, one file per family of parts, read at run time.
file(GLOB register_maps CONFIGURE_DEPENDS ${data}/registers/*.toml)
foreach(register_map IN LISTS register_maps)
  get_filename_component(register_map_name ${register_map} NAME)
  configure_file(${register_map} ${QUORVIX_SHARE}/quorvix/registers/${register_map_name} COPYONLY)
endforeach()

# The planner window is built where the command line is (CMakeLists.txt
# adds planner/ after this file is read, so its target cannot be asked for).
set(QUORVIX_PLANNER_BUILT OFF)
if(QUORVIX_BUILD_PLANNER AND QUORVIX_BUILD_CLI)
  set(QUORVIX_PLANNER_BUILT ON)
endif()

# A window's desktop entry and AppStream metadata, named by its app id.
function(quorvix_application_files program app_id)
  configure_file(${data}/${program}.desktop.in
                 ${QUORVIX_SHARE}/applications/${app_id}.desktop @ONLY)
  configure_file(${data}/${program}.metainfo.xml.in
                 ${QUORVIX_SHARE}/metainfo/${app_id}.metainfo.xml @ONLY)
  # The newest release the metadata lists is the version being built.
  file(READ ${data}/${program}.metainfo.xml.in metainfo)
  string(REGEX MATCH "<release version=\"([^\"]*)\"" newest "${metainfo}")
  if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "data/${program}.metainfo.xml.in: the newest <release> is "
                        "${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
  endif()
endfunction()
if(QUORVIX_BUILD_WINDOW)
  quorvix_application_files(quorvix ${QUORVIX_APP_ID})
  # The planner's menu entry shows the window's icon, which the window's
  # build writes.
  if(QUORVIX_PLANNER_BUILT)
    quorvix_application_files(quorvix-planner ${QUORVIX_PLANNER_APP_ID})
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
if(QUORVIX_PLANNER_BUILT)
  list(APPEND manuals quorvix-planner.1)
endif()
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
