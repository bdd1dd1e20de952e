# Sourced by scripts/run, scripts/test and scripts/package: installs the Debian
# packages the build, the tests and the program need, through sudo when not
# root, and only those that are missing.
PM48_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
  fonts-noto-cjk
  nlohmann-json3-dev libsimdjson-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-apps imagemagick
  desktop-file-utils librsvg2-bin file dpkg-dev gzip lintian
  mandoc groff-base appstream bash-completion
)

pm48_install_deps() {
  local missing=()
  local p
  for p in "${PM48_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}
