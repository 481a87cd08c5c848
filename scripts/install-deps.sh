#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking need.
# Idempotent: packages already present are skipped, and apt is not touched at all
# when nothing is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  libzip-dev zlib1g-dev libexpat1-dev libre2-dev
  libisal-dev
  libxlsxwriter-dev
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-utils
  fonts-urw-base35
  clang libclang-rt-dev
  time
  desktop-file-utils
  file dpkg-dev
)

exec bash "$(dirname "$0")/install-packages.sh" install-deps "${packages[@]}"
