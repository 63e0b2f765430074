# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules: the programs to bin/, everything else from the build tree's
# share/ (cmake/DataFiles.cmake) to the same place under the prefix. Nothing
# goes outside the prefix.
set(share ${PROJECT_BINARY_DIR}/share)

if(TARGET quorvix-plan)
  install(TARGETS quorvix-plan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES completions/quorvix-plan.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME quorvix-plan)
endif()

if(TARGET quorvix)
  install(TARGETS quorvix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${share}/applications/${QUORVIX_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${share}/metainfo/${QUORVIX_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${share}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# The planner window installs the same way, with a desktop entry and
# metainfo of its own (a second component, under its own id) where the
# window's icon is installed with it; its manual page is in QUORVIX_MANUALS.
if(TARGET quorvix-planner)
  install(TARGETS quorvix-planner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(TARGET quorvix)
    install(FILES ${share}/applications/${QUORVIX_PLANNER_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${share}/metainfo/${QUORVIX_PLANNER_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  endif()
endif()

install(FILES ${share}/quorvix/chips.toml DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvix)
install(DIRECTORY ${share}/quorvix/registers DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvix FILES_MATCHING PATTERN "*.toml")
install(FILES ${QUORVIX_MANUALS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(NOT QUORVIX_DEBIAN_LAYOUT)  # a Debian package has its copyright file instead
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
