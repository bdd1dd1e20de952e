# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/run, scripts/test and scripts/package.
# pm48_build PRESET DIR [CMAKE ARGS...]: configures DIR from a preset of
# CMakePresets.json and builds it.
pm48_build() {
  local preset=$1 dir=$2
  shift 2
  cmake --preset "$preset" -S "$PM48_ROOT" -B "$dir" "$@"
  cmake --build "$dir" --parallel
}
