# SPDX-License-Identifier: GPL-3.0-or-later
# quorvix_expose_folder(target): the target's users include its headers by
# their path from the repository root ("search/scans.h"), and see that
# folder alone: a link named after the folder, in an include directory of
# its own in the build tree.
function(quorvix_expose_folder target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(include_dir ${CMAKE_CURRENT_BINARY_DIR}/include)
  file(MAKE_DIRECTORY ${include_dir})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_dir}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${include_dir})
endfunction()
