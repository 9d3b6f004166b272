#!/usr/bin/env bash
# Builds the Debian package of Zenqaro (build/package/zenqaro_<version>_<arch>.deb) with Debian's
# hardening flags, checks it with lintian, and installs it on a clean Debian made with
# debootstrap, where it runs the three programs: --version, a chart with the report in a disk
# file and the chartwheel, and prnview on that report.
#
# Run as root (apt-get, debootstrap and chroot need it). Settings:
#   ZENQARO_PACKAGE_CONTACT  the package's Maintainer ("Name <address>")
#   DEBIAN_MIRROR            the mirror for debootstrap (default: the first one apt uses)
#   NO_CHROOT=1              skip the clean machine; unpack the package with dpkg -x instead
#   JOBS                     parallel build jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
build=$source_dir/build/package

scripts/install-deps.sh
tools=(lintian dpkg-dev)
[ -n "${NO_CHROOT:-}" ] || tools+=(debootstrap)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

echo "== build (Debian's hardening flags) =="
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
contact=()
[ -z "${ZENQARO_PACKAGE_CONTACT:-}" ] || contact=(-DZENQARO_PACKAGE_CONTACT="$ZENQARO_PACKAGE_CONTACT")
# The prefix the package installs to: zenqaro looks for its default options file there.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DZENQARO_BUILD_TESTS=OFF -DZENQARO_BUILD_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "${contact[@]}" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" >/dev/null

echo "== cpack =="
rm -f "$build"/zenqaro_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/zenqaro_*.deb)
dpkg-deb --field "$deb" Package Version Depends Recommends Maintainer

echo "== lintian =="
# Errors fail the script; every other tag is listed.
lintian --fail-on error --display-info --pedantic "$deb" 2>&1 | grep -v '^running with root' || {
  echo "lintian found errors in $deb"
  exit 1
}

# What a user of the clean machine does after installing: three versions, a chart whose report
# goes to a disk file and whose wheel is saved, and the report rendered by prnview.
try_programs() {
  local run=$1     # a command prefix that runs a command on the clean machine
  local folder=$2  # an empty folder there for the chart's files
  $run zenqaro --version
  $run grdump --version
  $run prnview --version
  $run sh -c 'cd "$1" && touch OPTIONS.FIL &&
    printf "xWill I get the job?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r" > answers.txt &&
    printf "4report.prn\n1Job?\n 7" >> answers.txt &&
    ZENQARO_CLOCK=14:45:00 zenqaro < answers.txt > screens.txt &&
    grep -q "Chartwheel saved as ./wheel-0002.png" screens.txt &&
    prnview -o page report.prn >/dev/null && ls -l report.prn wheel-*.png' sh "$folder"
}

if [ -n "${NO_CHROOT:-}" ]; then
  echo "== unpacked with dpkg -x (the libraries of this machine) =="
  root=$(mktemp -d "$build/unpacked.XXXXXX")
  dpkg -x "$deb" "$root"
  for p in zenqaro grdump prnview; do
    ! ldd "$root/usr/bin/$p" | grep "not found"
  done
  mkdir "$root/tryout"
  try_programs "env PATH=$root/usr/bin:$PATH" "$root/tryout"
  rm -rf "$root"
  exit 0
fi

echo "== a clean Debian (debootstrap) =="
mirror=${DEBIAN_MIRROR:-$(cat /etc/apt/sources.list.d/* /etc/apt/sources.list 2>/dev/null |
  grep -oE 'https?://[^ ]+/debian/?( |$)' | head -1 || true)}
mirror=${mirror:-http://deb.debian.org/debian}
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
root=$(mktemp -d "$build/clean-root.XXXXXX")
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
debootstrap --variant=minbase "$suite" "$root" "$mirror" > "$build/debootstrap.log" 2>&1 || {
  tail -n 20 "$build/debootstrap.log"
  echo "debootstrap failed (log: $build/debootstrap.log); NO_CHROOT=1 tries an unpacked package"
  exit 1
}
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/bin:/bin:/usr/sbin:/sbin HOME=/root "$@"; }
in_root apt-get update -q > "$build/clean-root-apt.log" 2>&1
# Only what the package depends on: the recommended SDL2 stays out, the programs must run
# without it.
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "/tmp/$(basename "$deb")" >> "$build/clean-root-apt.log" 2>&1 || {
  tail -n 30 "$build/clean-root-apt.log"
  exit 1
}
in_root dpkg -s zenqaro | grep -E '^(Status|Version):'
mkdir "$root/tmp/tryout"
try_programs in_root /tmp/tryout
in_root sh -c 'MANWIDTH=80 man -l /usr/share/man/man1/zenqaro.1.gz 2>/dev/null | head -3 || true'
rm -rf "$build/tryout" && mkdir "$build/tryout"
cp "$root"/tmp/tryout/{wheel-*.png,page-*.png,screens.txt} "$build/tryout/"
echo "The clean machine ran the package; the wheel and the report's pages: $build/tryout/"
