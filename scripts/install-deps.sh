#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking need.
# Idempotent: packages already present are skipped, and apt is not touched at all
# when nothing is missing. `make fuzz` and the Windows build install their own.
set -euo pipefail

packages=(
  # the build
  build-essential cmake pkg-config ninja-build
  libzip-dev zlib1g-dev libexpat1-dev libre2-dev
  libisal-dev          # ISA-L: the fast deflate of the print sheet
  libxlsxwriter-dev    # the templates, the examples and the tests' workbooks
  nlohmann-json3-dev   # JSON for Modern C++ (header-only): the JSON Lines of income 2026 on
  qt6-base-dev libgl-dev
  # the tests
  libgtest-dev
  libxml2-utils        # xmllint: every declaration checked against the administration's schema
  python3-jsonschema   # every JSON line checked against the administration's JSON Schemas
  strace               # the system calls of one run: every output flushed to the disk before its rename
  fonts-urw-base35     # Nimbus Roman and Sans: the window's texts and images at Windows' widths
  desktop-file-utils   # the package test checks the desktop entry
  file dpkg-dev        # the package test looks into the .deb and its programs
  libreoffice-calc-nogui python3 python3-uno  # the template test types the worked example into LibreOffice Calc through its UNO bridge
  # the benchmark
  time                 # peak memory of a run
)

exec bash "$(dirname "$0")/install-packages.sh" install-deps "${packages[@]}"
