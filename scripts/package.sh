#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into build-package/ with Debian's hardening
# flags, then runs lintian on it.
set -euo pipefail
cd "$(dirname "$0")/.."

# dpkg-dev: dpkg-shlibdeps, which computes the package's dependencies.
scripts/install-packages.sh run dpkg-dev file lintian

# The compiler and linker flags of a Debian build, with all the hardening;
# CMake reads CXXFLAGS and LDFLAGS on a fresh configure, but not CPPFLAGS.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# shellcheck disable=SC2153 # CPPFLAGS comes from dpkg-buildflags
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
cmake --workflow --preset package --fresh

deb=$(ls -t build-package/quorvix_*.deb | head -n 1)
echo "Built $deb"
# Tags that remain are explained in the README's Install section.
lintian --display-info "$deb"
