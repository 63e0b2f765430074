# SPDX-License-Identifier: GPL-3.0-or-later
# quorvix_project_header: the generated "quorvix/project.h", so that the
# version and the application id are written once, in CMake.
set(QUORVIX_APP_ID "org.quorvix.Quorvix")
# The planner window is an application of its own in menus and software
# centres, named under the window's id.
set(QUORVIX_PLANNER_APP_ID "${QUORVIX_APP_ID}.Planner")

configure_file(${CMAKE_CURRENT_LIST_DIR}/project.h.in
               ${PROJECT_BINARY_DIR}/generated/quorvix/project.h @ONLY)
add_library(quorvix_project_header INTERFACE)
target_include_directories(quorvix_project_header INTERFACE ${PROJECT_BINARY_DIR}/generated)
