# Shared by run.sh and test.sh: install what the build needs, configure and build.
# Usage: source scripts/common.sh; vk_install PKG...; vk_build DIR [cmake options]

VK_BASE_PACKAGES="build-essential cmake pkg-config libgtest-dev libexpat1-dev libzip-dev nettle-dev libcurl4-openssl-dev libjemalloc-dev liburing-dev libxlsxwriter-dev qt6-base-dev qt6-translations-l10n libgl-dev fonts-dejavu-core"

vk_install() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

vk_build() {
  local dir=$1; shift
  # ccache, where installed, makes rebuilds of unchanged sources quick; the build never needs it.
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
