# SPDX-License-Identifier: GPL-3.0-or-later
# The one place sanitizer flags come from. QUORVIX_SANITIZE=ON builds
# everything with AddressSanitizer and UndefinedBehaviorSanitizer, stopping
# at the first report; QUORVIX_BUILD_FUZZERS adds libFuzzer's coverage
# instrumentation to every object (the fuzz targets link libFuzzer itself).
option(QUORVIX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(QUORVIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QUORVIX_BUILD_FUZZERS)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
