#!/usr/bin/env bash
# Everything the Windows cross-build needs, on Debian: the MinGW-w64 compiler, Wine to run
# the generators and the tests, MinGW's zlib, static Windows builds of expat, libzip, RE2,
# libxlsxwriter and GoogleTest, and nlohmann's JSON (headers and CMake package), made from
# Debian's own source packages into PREFIX (default build-windows/deps). Idempotent: missing
# packages are installed, and a library already in PREFIX is not built again.
#
#   scripts/install-windows-deps.sh [PREFIX]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(realpath -m "${1:-$root/build-windows/deps}")
jobs=${JOBS:-2}

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev
  wine wine64
  cmake ninja-build
  dpkg-dev           # apt-get source unpacks and patches with dpkg-source
  googletest         # /usr/src/googletest
  unicode-data python3-six perl  # RE2's Unicode tables, left out of Debian's tarball
  libxml2-utils      # xmllint: the schema check of the Windows declaration
  xvfb xauth         # xvfb-run: the window program's tests under Wine on a virtual display
  wixl               # the MSI of make windows-package (a package of its own, not in msitools)
  python3-markdown   # the guide as HTML for the Windows package
)

apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }

bash "$root/scripts/install-packages.sh" install-windows-deps "${packages[@]}"

libraries=(expat libzip re2 libxlsxwriter nlohmann-json3 googletest)
all_built=1
for lib in "${libraries[@]}"; do
  [ -f "$prefix/.built-$lib" ] || all_built=0
done
[ "$all_built" = 1 ] && exit 0

src="$prefix/src"
mkdir -p "$src"
toolchain="$root/cmake/toolchain-mingw64.cmake"

# Debian's source packages, fetched once through a deb-src list that exists only for the
# download. apt-get source unpacks them with Debian's patches (the security fixes) applied.
fetch_sources() {
  local wanted=()
  for pkg in expat libzip re2 libxlsxwriter nlohmann-json3; do
    compgen -G "$src/$pkg-*/debian" >/dev/null || wanted+=("$pkg")
  done
  [ ${#wanted[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-windows-deps: source packages missing (run as root to fetch them): ${wanted[*]}" >&2
    exit 1
  fi
  local list=/etc/apt/sources.list.d/fiche28110-windows-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$list"
  else
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes: deb-src\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' >"$list"
  fi
  trap 'rm -f "'"$list"'"; apt_get update -qq || true' RETURN
  apt_get update -qq
  (
    cd "$src"
    for pkg in "${wanted[@]}"; do
      if apt_get source -qq "$pkg" >/dev/null 2>&1; then continue; fi
      # The archive can list a security version whose source is not (yet) downloadable:
      # take the newest older one that is.
      local fetched=0
      for version in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rV | uniq); do
        if apt_get source -qq "$pkg=$version" >/dev/null 2>&1; then fetched=1; break; fi
      done
      if [ "$fetched" = 0 ]; then
        echo "install-windows-deps: source package $pkg cannot be downloaded" >&2
        exit 1
      fi
    done
  )
}

source_dir() { compgen -G "$src/$1-*/debian" | head -n1 | xargs dirname; }

# Configures, builds and installs one static library into the prefix.
build_static() {
  local name=$1 dir=$2
  shift 2
  [ -f "$prefix/.built-$name" ] && return 0
  echo "install-windows-deps: building $name (static, x86_64-w64-mingw32)"
  local tree="$prefix/build/$name"
  rm -rf "$tree"
  mkdir -p "$prefix/build"
  cmake -S "$dir" -B "$tree" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$tree.log" 2>&1 || { cat "$tree.log" >&2; exit 1; }
  cmake --build "$tree" -j "$jobs" >>"$tree.log" 2>&1 || { tail -n 40 "$tree.log" >&2; exit 1; }
  cmake --install "$tree" >>"$tree.log" 2>&1 || { tail -n 40 "$tree.log" >&2; exit 1; }
  touch "$prefix/.built-$name"
}

fetch_sources

# expat: Debian's backported fixes test `#if XML_DTD == 1`, which the CMake template
# defines empty; make it define 1.
expat=$(source_dir expat)/expat
sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$expat/expat_config.h.cmake"
build_static expat "$expat" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF

build_static libzip "$(source_dir libzip)" -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_DOC=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF \
  -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DZLIB_USE_STATIC_LIBS=ON

# RE2: Debian's tarball leaves out three generated tables; make them with RE2's own
# scripts, which Debian's patch points at the Unicode data of the unicode-data package.
re2=$(source_dir re2)
if [ ! -f "$re2/re2/unicode_groups.cc" ]; then
  (
    cd "$re2/re2"
    perl make_perl_groups.pl >perl_groups.cc
    python3 make_unicode_casefold.py >unicode_casefold.cc
    python3 make_unicode_groups.py >unicode_groups.cc
  )
fi
build_static re2 "$re2" -DRE2_BUILD_TESTING=OFF

build_static libxlsxwriter "$(source_dir libxlsxwriter)" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
  -DUSE_SYSTEM_MINIZIP=OFF -DZLIB_USE_STATIC_LIBS=ON

# nlohmann's JSON is header-only: its headers and CMake package (nlohmann_jsonConfig.cmake)
# installed into the prefix, where find_package(nlohmann_json) finds them.
build_static nlohmann-json3 "$(source_dir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON

build_static googletest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
