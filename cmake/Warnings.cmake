# SPDX-License-Identifier: GPL-3.0-or-later
# quorvix_warnings: the warning flags every target of ours links PRIVATE.
option(QUORVIX_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

add_library(quorvix_warnings INTERFACE)
target_compile_options(quorvix_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(QUORVIX_WARNINGS_AS_ERRORS)
  target_compile_options(quorvix_warnings INTERFACE -Werror)
endif()
