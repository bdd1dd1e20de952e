# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/run, scripts/test and scripts/package: pm48_install_deps
# makes sure the packages the build, the tests and the program need are there.
# Debian and Ubuntu: installs those that are missing through apt-get (with
# sudo when not root). Fedora and Arch: names the missing ones and the command
# that installs them, and stops. PM48_SKIP_DEPS=1 skips all of it.
PM48_PACKAGES=(
  cmake ninja-build g++ clang-format
  qt6-base-dev qt6-serialport-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev qt6-tools-dev qt6-l10n-tools qt6-qpa-plugins libgl-dev
  qt6-translations-l10n
  libfreetype-dev libfontconfig-dev fonts-noto-cjk
  nlohmann-json3-dev libsimdjson-dev libgtest-dev libbenchmark-dev
  desktop-file-utils librsvg2-bin file dpkg-dev gzip lintian git
  mandoc groff-base appstream bash-completion python3
  libmosquitto-dev prometheus-cpp-dev libsystemd-dev pkgconf
  mosquitto mosquitto-clients prometheus openssl curl systemd
)
# The same, by their names on Fedora and on Arch. dpkg-deb comes with dpkg
# there; lintian is packaged for Debian and Ubuntu only.
PM48_FEDORA_PACKAGES=(
  cmake ninja-build gcc-c++ clang-tools-extra
  qt6-qtbase-devel qt6-qtserialport-devel qt6-qtsvg-devel qt6-qtcharts-devel qt6-qttools-devel qt6-linguist qt6-qtbase-gui
  qt6-qttranslations
  mesa-libGL-devel freetype-devel fontconfig-devel
  google-noto-sans-cjk-fonts
  json-devel simdjson-devel gtest-devel google-benchmark-devel
  desktop-file-utils librsvg2-tools file dpkg gzip git
  mandoc groff-base appstream bash-completion python3
  mosquitto-devel prometheus-cpp-devel systemd-devel pkgconf-pkg-config
  mosquitto golang-github-prometheus openssl curl systemd
)
PM48_ARCH_PACKAGES=(
  cmake ninja gcc clang
  qt6-base qt6-serialport qt6-svg qt6-charts qt6-tools qt6-translations freetype2 fontconfig
  noto-fonts-cjk
  nlohmann-json simdjson gtest benchmark
  desktop-file-utils librsvg file dpkg gzip git
  mandoc groff appstream bash-completion python
  mosquitto prometheus-cpp systemd-libs pkgconf
  prometheus openssl curl systemd
)
# Where the system says what it is; the tests point it at their own files.
PM48_OS_RELEASE=${PM48_OS_RELEASE:-/etc/os-release}

# debian, fedora, arch or unknown: from ID, or else from ID_LIKE, so that
# derivatives (Linux Mint, Manjaro ...) take their parent's way.
pm48_os_family() {
  local ID= ID_LIKE= id
  [ -r "$PM48_OS_RELEASE" ] && . "$PM48_OS_RELEASE"
  for id in $ID $ID_LIKE; do
    case $id in
      debian|ubuntu) echo debian; return ;;
      fedora) echo fedora; return ;;
      arch) echo arch; return ;;
    esac
  done
  echo unknown
}

pm48_install_deps() {
  [ "${PM48_SKIP_DEPS:-}" = 1 ] && return 0
  local family p
  local missing=()
  family=$(pm48_os_family)
  case $family in
    debian)
      pm48_apt_install_missing "${PM48_PACKAGES[@]}"
      ;;
    fedora)
      for p in "${PM48_FEDORA_PACKAGES[@]}"; do
        rpm -q "$p" >/dev/null 2>&1 || missing+=("$p")
      done
      [ ${#missing[@]} -eq 0 ] && return 0
      pm48_stop_for "Fedora" "sudo dnf install ${missing[*]}"
      ;;
    arch)
      for p in "${PM48_ARCH_PACKAGES[@]}"; do
        pacman -Q "$p" >/dev/null 2>&1 || missing+=("$p")
      done
      [ ${#missing[@]} -eq 0 ] && return 0
      pm48_stop_for "Arch Linux" "sudo pacman -S --needed ${missing[*]}"
      ;;
    *)
      {
        echo "pm48: cannot tell how to install packages here ($PM48_OS_RELEASE names no Debian, Ubuntu, Fedora or Arch)."
        echo "Install what these Debian packages hold: ${PM48_PACKAGES[*]}"
        echo "then run again with PM48_SKIP_DEPS=1."
      } >&2
      return 1
      ;;
  esac
}

# Debian and Ubuntu: installs those of the named packages that are missing,
# through apt-get (with sudo when not root).
pm48_apt_install_missing() {
  local p missing=() sudo=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# The load benchmarks paint the window under Xvfb and run CuteCom beside pm48
# as the peer they measure against (bench/load.sh). On Debian and Ubuntu they
# install these themselves; elsewhere they measure what they can.
PM48_BENCH_PACKAGES=(xvfb xauth cutecom xdotool)

pm48_install_bench_deps() {
  [ "${PM48_SKIP_DEPS:-}" = 1 ] && return 0
  [ "$(pm48_os_family)" = debian ] || return 0
  pm48_apt_install_missing "${PM48_BENCH_PACKAGES[@]}"
}

# Stops the caller: on this system the packages are installed by hand.
pm48_stop_for() {
  {
    echo "pm48: packages are missing on this $1 system. Install them with"
    echo "  $2"
    echo "and run again (PM48_SKIP_DEPS=1 skips this check)."
  } >&2
  return 1
}
