# Shared by run.sh and test.sh: install what the build needs, configure and build.
# Usage: source scripts/common.sh; vk_install PKG...; vk_build DIR [cmake options]

VK_BASE_PACKAGES="build-essential cmake pkg-config libgtest-dev libexpat1-dev libzip-dev nettle-dev libcurl4-openssl-dev libjemalloc-dev liburing-dev libxlsxwriter-dev qt6-base-dev qt6-translations-l10n libgl-dev fonts-dejavu-core ninja-build"

vk_install() {
  local missing=() p
  # One query for all packages: one per package costs seconds on every run.
  local installed
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null | sed -n 's/ install ok installed$//p' | sed 's/:.*//')
  for p in "$@"; do
    [[ $'\n'$installed$'\n' == *$'\n'$p$'\n'* ]] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# True when DIR is configured with the -DNAME=VALUE arguments (a later one of a name counts).
vk_configured_with() {
  local dir=$1 arg name; shift
  local -A wanted=()
  [ -f "$dir/CMakeCache.txt" ] || return 1
  for arg in "$@"; do
    [[ $arg == -D*=* ]] || return 1
    name=${arg#-D} name=${name%%=*} name=${name%%:*}
    wanted[$name]=${arg#*=}
  done
  for name in "${!wanted[@]}"; do
    [ "$(sed -n "s/^$name:[A-Z]*=//p" "$dir/CMakeCache.txt")" = "${wanted[$name]}" ] || return 1
  done
}

vk_build() {
  local dir=$1; shift
  local options=(-DCMAKE_BUILD_TYPE=Release)
  # ccache, where installed, makes rebuilds of unchanged sources quick; the build never needs it.
  command -v ccache >/dev/null && options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  options+=("$@")
  # A configured folder reconfigures itself when a CMakeLists.txt changes; configuring it again
  # anyway costs seconds and relinks every program (the version record holds the time).
  if ! vk_configured_with "$dir" "${options[@]}"; then
    local generator=()
    # Ninja finds "nothing to do" in a fraction of a second; an existing folder keeps its generator.
    [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null && generator=(-G Ninja)
    cmake -S . -B "$dir" "${generator[@]}" "${options[@]}" >/dev/null
  fi
  cmake --build "$dir" -j"$(nproc)"
}
