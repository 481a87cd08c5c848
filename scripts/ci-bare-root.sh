#!/usr/bin/env bash
# CI on a bare machine: runs the README's commands in a throw-away Debian bookworm root that
# holds nothing but a minimal system with git and make, so a package the project's scripts
# forget to install fails here, whatever this machine has collected.
#
#   scripts/ci-bare-root.sh [COMMAND...]     (as root; `make ci` runs it)
#
# The commit checked out here (not uncommitted changes) is cloned into the root as
# /work/main, with the administration's schemas from ../shared/belcotax-xsd and
# ../shared/belcotax-json beside it as /work/shared/belcotax-xsd and belcotax-json (they are
# the administration's documents, so they stay outside the repository; see
# tests/support/CMakeLists.txt), and each step runs there as root with
# CI=true in a clean environment: make test, make test-asan, make test-tsan, make test-windows, make
# windows-package, make package, make demo, then the .deb installed with apt-get and its
# command tried (tests/package/installed_test.sh). COMMANDs given replace that list, e.g.
# `scripts/ci-bare-root.sh 'make windows-package'` to try one step in a bare root.
#
# The root lives in a PID and mount namespace of its own: /proc, /sys and /dev are mounted
# only there, and when the run ends (or is interrupted) every process in it is ended and the
# mounts vanish with it; the root is then removed. No service is started. Kept between runs,
# under $FICHE_CI_CACHE (default /var/cache/fiche28110-ci): the base system as a tarball
# (made again when its recipe changes) and apt's downloaded .deb files. The project's
# scripts still install every package in each new root.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${FICHE_CI_CACHE:-/var/cache/fiche28110-ci}
suite=bookworm
say() { echo "ci-bare-root: $*"; }
die() { echo "ci-bare-root: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || die "run as root (debootstrap, chroot and mounts)"
schemas=$(cd "$here/.." && pwd)/shared/belcotax-xsd
[ -d "$schemas" ] || die "needs $schemas beside the clone: the administration's schemas (Belcotax-YEAR.xsd), kept outside the repository, without which the schema tests fail under CI"
json_schemas=$(cd "$here/.." && pwd)/shared/belcotax-json
[ -d "$json_schemas" ] || die "needs $json_schemas beside the clone: the administration's JSON Schemas and example sending, kept outside the repository, without which the JSON Schema tests fail under CI"
commit=$(git -C "$here" rev-parse HEAD)
[ -z "$(git -C "$here" status --porcelain)" ] || say "uncommitted changes are left out: testing $commit"

if [ $# -gt 0 ]; then
  steps=("$@")
else
  steps=("make test" "make test-asan" "make test-tsan" "make test-windows" "make windows-package" "make package" "make demo"
         "bash tests/package/installed_test.sh build")
fi

bash "$here/scripts/install-packages.sh" ci-bare-root debootstrap

mkdir -p "$cache/archives"
exec 9>"$cache/lock"
flock -n 9 || { say "waiting for another run to finish"; flock 9; }

timings=()
started=$SECONDS
took() { timings+=("$(printf '%6d s  %s' "$((SECONDS - $1))" "$2")"); }

# Processes whose root is DIR or lies under it (none should outlive their namespace).
processes_in() {
  local link pid
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}
    pid=${pid%/root}
    case $(readlink "$link" 2>/dev/null) in "$1" | "$1"/*) echo "$pid" ;; esac
  done
}

# Ends what still runs in DIR, then removes DIR without crossing into any mount.
remove_tree() {
  local dir=$1 left try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    left=$(processes_in "$dir")
    [ -z "$left" ] && break
    [ "$try" = 1 ] && say "ending processes left in $dir: $(echo $left)"
    kill -KILL $left 2>/dev/null || true
    sleep 0.5
  done
  [ -z "$(processes_in "$dir")" ] || { echo "ci-bare-root: processes still run in $dir" >&2; return 1; }
  if findmnt -rn -o TARGET | grep -q "^$dir\(/\|$\)"; then
    echo "ci-bare-root: mounts under $dir in this namespace; left in place" >&2
    return 1
  fi
  rm -rf --one-file-system "$dir"
}

# A command after this runs in a new PID and mount namespace whose mounts are private: when
# the command ends, or unshare is killed (as it is when this script dies, even by SIGKILL),
# every process in the namespace ends and its mounts vanish.
in_namespace=(setpriv --pdeathsig KILL unshare --mount --pid --fork --kill-child --propagation private)

# The long commands run in the background (their pid in $job) while this script waits for
# them, so that a signal to it is handled at once; the cleanup ends the command.
job=
wait_job() {
  local status=0
  wait "$job" || status=$?
  job=
  return "$status"
}

root=
scratch=()
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  set +e
  [ -n "$job" ] && { kill -KILL "$job" 2>/dev/null; wait "$job" 2>/dev/null; }
  if [ -n "$root" ] && [ -d "$root" ]; then
    [ -f "$root/work/timings" ] && mapfile -t -O "${#timings[@]}" timings <"$root/work/timings"
    local removing=$SECONDS
    remove_tree "$root" || status=1
    took "$removing" "root removed"
  fi
  local dir
  for dir in "${scratch[@]}"; do [ -e "$dir" ] && { remove_tree "$dir" || status=1; }; done
  if [ ${#timings[@]} -gt 0 ]; then
    say "timings:"
    printf '%s\n' "${timings[@]}"
    printf '%6d s  in all\n' "$((SECONDS - started))"
  fi
  [ "$status" -eq 0 ] && say "passed" || say "FAILED (status $status)"
  exit "$status"
}
trap cleanup EXIT
trap 'say "interrupted"; exit 130' INT
trap 'say "terminated"; exit 143' TERM

# What an earlier run that was killed outright left.
for dir in "$cache"/root.* "$cache"/base.*; do
  [ -e "$dir" ] || continue
  say "removing $dir, left by an earlier run"
  remove_tree "$dir"
done

# The apt sources of this machine: the mirror for debootstrap, and whether apt needs
# ca-certificates for them.
source_files=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && source_files+=("$f")
done
[ ${#source_files[@]} -gt 0 ] || die "no apt sources on this machine"
uris=$(grep -hE '^(URIs:|deb )' "${source_files[@]}" | grep -oE '[a-z]+://[^] ]+' || true)
mirror=$(grep -v security <<<"$uris" | head -n1)
mirror=${mirror:-http://deb.debian.org/debian}
include=git,make
grep -q '^https://' <<<"$uris" && include=$include,ca-certificates

# The base system, made once for each recipe and kept as a tarball.
recipe="$suite minbase $include $mirror"
base_tar="$cache/$suite-minbase-$(echo "$recipe" | sha256sum | cut -c1-12).tar"
if [ ! -f "$base_tar" ]; then
  step_start=$SECONDS
  say "debootstrap $recipe"
  base=$(mktemp -d "$cache/base.XXXXXX")
  scratch+=("$base" "$base.log")
  # debootstrap mounts /proc and /sys in the new system while it works: in a namespace of
  # its own, those mounts cannot outlive it.
  "${in_namespace[@]}" debootstrap --variant=minbase --include="$include" --cache-dir="$cache/archives" \
    "$suite" "$base" "$mirror" >"$base.log" 2>&1 &
  job=$!
  wait_job || { tail -n 30 "$base.log" >&2; die "debootstrap failed"; }
  rm -f "$base.log"
  tar -C "$base" --numeric-owner -cf "$base_tar.tmp" .
  mv "$base_tar.tmp" "$base_tar"
  remove_tree "$base"
  took "$step_start" "base system (debootstrap, kept in $base_tar)"
fi

step_start=$SECONDS
root=$(mktemp -d "$cache/root.XXXXXX")
tar -C "$root" --numeric-owner -xpf "$base_tar"
chmod 755 "$root"  # its /: mktemp made it for root alone, and apt's downloads run as _apt
# apt as this machine has it: its sources (deb-src lists are made by the scripts that need
# them), the keyrings they name, its Acquire settings (without hooks that run its programs),
# and its name server.
rm -f "$root/etc/apt/sources.list"
for f in "${source_files[@]}"; do cp "$f" "$root$f"; done
for key in $(grep -hoiE '(signed-by[:=] *)/[^] ]+' "${source_files[@]}" | sed -E 's/^[^/]*//' | sort -u); do
  [ -e "$root$key" ] || { mkdir -p "$root$(dirname "$key")" && cp "$key" "$root$key"; }
done
for f in /etc/apt/apt.conf.d/*; do
  grep -q '^Acquire' "$f" && ! grep -q Invoke "$f" && cp "$f" "$root$f"
done
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/work"
git clone -q --no-hardlinks "$here" "$root/work/main"
git -C "$root/work/main" checkout -q --detach "$commit"
mkdir -p "$root/work/shared"
cp -a "$schemas" "$root/work/shared/belcotax-xsd"
cp -a "$json_schemas" "$root/work/shared/belcotax-json"
took "$step_start" "root unpacked, $commit cloned"

# The steps, inside the root. Each step's time goes to /work/timings in the root.
inside='
cd /work/main
for step; do
  echo "ci-bare-root: == $step"
  start=$SECONDS
  status=0
  bash -c "$step" </dev/null || status=$?
  printf "%6d s  %s\n" "$((SECONDS - start))" "$step" >>/work/timings
  [ "$status" -eq 0 ] || { echo "ci-bare-root: \"$step\" failed with status $status"; exit "$status"; }
done'
# In the namespace: the kernel's file systems and apt's download cache, mounted for the root.
mounts='
set -e
root=$1 archives=$2
shift 2
mount -t proc proc "$root/proc"
mount -t sysfs -o ro sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
mount --bind "$archives" "$root/var/cache/apt/archives"
exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 CI=true \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/bash -c "$0" ci-steps "$@"'
"${in_namespace[@]}" bash -c "$mounts" "$inside" "$root" "$cache/archives" "${steps[@]}" &
job=$!
wait_job
