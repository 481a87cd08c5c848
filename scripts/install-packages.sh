#!/usr/bin/env bash
# Installs the Debian packages named that are not installed yet; apt is not touched at all
# when every one is there. Shared by the project's install scripts.
#
#   scripts/install-packages.sh WHO PACKAGE...   (WHO names the caller in its messages)
set -euo pipefail
who=$1
shift

missing=()
for p in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -gt 0 ] || exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "$who: packages missing (run as root to install them): ${missing[*]}" >&2
  exit 1
fi

echo "$who: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update -qq
apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
