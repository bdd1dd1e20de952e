#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# pm48_install_deps on each kind of system, with a made-up os-release and
# stand-ins for the package tools that log what they are asked.
#   deps_test.sh PATH/TO/scripts/deps.sh
set -uo pipefail
DEPS=${1:?usage: deps_test.sh scripts/deps.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0

# Stand-ins: each logs its command line; the query tools answer "installed"
# for the names in $work/installed, id answers $FAKE_UID.
mkdir "$work/bin"
cat >"$work/bin/apt-get" <<'T'
#!/bin/sh
echo "apt-get $*" >>"$LOG"
T
cat >"$work/bin/sudo" <<'T'
#!/bin/sh
echo "sudo $1" >>"$LOG"
exec "$@"
T
cat >"$work/bin/id" <<'T'
#!/bin/sh
echo "$FAKE_UID"
T
cat >"$work/bin/dpkg-query" <<'T'
#!/bin/sh
for last; do :; done
grep -qx "$last" "$INSTALLED" && printf 'install ok installed'
T
cat >"$work/bin/rpm" <<'T'
#!/bin/sh
grep -qx "$2" "$INSTALLED"
T
cat >"$work/bin/pacman" <<'T'
#!/bin/sh
grep -qx "$2" "$INSTALLED"
T
chmod +x "$work/bin/"*

# run NAME OS-RELEASE-TEXT UID INSTALLED... : runs pm48_install_deps in a
# fresh shell (with no os-release file when the text is "-"); leaves its
# status in $status, its output in $out and the tools' log in $log.
run() {
  local name=$1 release=$2 uid=$3
  shift 3
  case_name=$name
  rm -f "$work/os-release"
  [ "$release" = - ] || printf '%s' "$release" >"$work/os-release"
  printf '%s\n' "$@" >"$work/installed"
  : >"$work/log"
  out=$(env -i PATH="$work/bin:/usr/bin:/bin" LOG="$work/log" INSTALLED="$work/installed" FAKE_UID="$uid" \
    PM48_OS_RELEASE="$work/os-release" ${SKIP:+PM48_SKIP_DEPS=$SKIP} \
    bash -c 'set -euo pipefail; source "$1"; pm48_install_deps' _ "$DEPS" 2>&1)
  status=$?
  log=$(cat "$work/log")
}
check() { # check DESCRIPTION TEST-COMMAND...
  if "${@:2}"; then
    passed=$((passed + 1))
  else
    failures=$((failures + 1))
    printf 'FAIL %s: %s\n  status %s\n  output: %s\n  tools: %s\n' "$case_name" "$1" "$status" "$out" "$log"
  fi
}
has() { case $1 in *"$2"*) return 0 ;; esac; return 1; }
lacks() { ! has "$1" "$2"; }

# The Debian names, read from the script itself.
mapfile -t debian < <(bash -c 'source "$1"; printf "%s\n" "${PM48_PACKAGES[@]}"' _ "$DEPS")
mapfile -t fedora < <(bash -c 'source "$1"; printf "%s\n" "${PM48_FEDORA_PACKAGES[@]}"' _ "$DEPS")
mapfile -t arch < <(bash -c 'source "$1"; printf "%s\n" "${PM48_ARCH_PACKAGES[@]}"' _ "$DEPS")
all_but_first() { shift; printf '%s\n' "$@"; }

DEBIAN='PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"
ID=debian
VERSION_ID="12"
'
UBUNTU='NAME="Ubuntu"
ID=ubuntu
ID_LIKE=debian
'
MINT='NAME="Linux Mint"
ID=linuxmint
ID_LIKE="ubuntu debian"
'
FEDORA='NAME="Fedora Linux"
ID=fedora
VERSION_ID=40
'
ARCH='NAME="Arch Linux"
ID=arch
'
OTHER='NAME="Gentoo"
ID=gentoo
'

SKIP=
run "Debian, everything there" "$DEBIAN" 1000 "${debian[@]}"
check "succeeds" test "$status" -eq 0
check "touches nothing" test -z "$log"

run "Debian as root, one missing" "$DEBIAN" 0 $(all_but_first "${debian[@]}")
check "succeeds" test "$status" -eq 0
check "updates the lists, then installs only the missing one, without sudo" \
  test "$log" = "apt-get update
apt-get install -y --no-install-recommends ${debian[0]}"

run "Ubuntu as a user, two missing" "$UBUNTU" 1000 "${debian[@]:2}"
check "succeeds" test "$status" -eq 0
check "runs both apt-get steps through sudo, for the missing ones only" \
  test "$log" = "sudo apt-get
apt-get update
sudo apt-get
apt-get install -y --no-install-recommends ${debian[0]} ${debian[1]}"

run "Linux Mint takes Ubuntu's way" "$MINT" 0 $(all_but_first "${debian[@]}")
check "installs with apt-get" has "$log" "apt-get install -y --no-install-recommends ${debian[0]}"

run "Fedora, two missing" "$FEDORA" 1000 "${fedora[@]:2}"
check "stops" test "$status" -ne 0
check "names the command with exactly the missing packages" has "$out" "sudo dnf install ${fedora[0]} ${fedora[1]}"$'\n'
check "installs nothing" test -z "$log"

run "Fedora, everything there" "$FEDORA" 1000 "${fedora[@]}"
check "goes on" test "$status" -eq 0

run "Arch, one missing" "$ARCH" 1000 $(all_but_first "${arch[@]}")
check "stops" test "$status" -ne 0
check "names the command with exactly the missing package" has "$out" "sudo pacman -S --needed ${arch[0]}"$'\n'
check "installs nothing" test -z "$log"

run "A system it does not know" "$OTHER" 1000
check "stops" test "$status" -ne 0
check "says what to install and how to skip the check" has "$out" "PM48_SKIP_DEPS=1"
check "lists the Debian names as the guide" has "$out" "${debian[*]}"
check "installs nothing" test -z "$log"

run "No os-release at all" - 1000
check "stops" test "$status" -ne 0

SKIP=1
run "PM48_SKIP_DEPS=1 on a system it does not know" "$OTHER" 1000
check "goes on" test "$status" -eq 0
check "touches nothing" test -z "$log"
run "PM48_SKIP_DEPS=1 on Debian with packages missing" "$DEBIAN" 0
check "installs nothing" test -z "$log"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
