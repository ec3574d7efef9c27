# Sourced by run.sh and test.sh: Debian packages and their installation.

# What building and running the program needs.
TQ580_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libtinyxml2-dev
  fonts-noto-core fonts-noto-cjk
  libjsoncpp-dev xdg-utils libudev-dev libpulse-dev libasound2-dev
  libcurl4-openssl-dev ca-certificates
  libx11-dev libxtst-dev
  qt6-translations-l10n python3
)
# What the tests and benchmarks need on top.
TQ580_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev gettext
  dbus xvfb x11-utils x11-apps xdotool
  pulseaudio pulseaudio-utils libasound2-plugins
  openssl libfftw3-dev
  clang libclang-rt-14-dev
  desktop-file-utils appstream lintian dpkg-dev file
  openbox xfce4-panel sway grim qt6-wayland
)

# Installs the packages of the given names that are missing. Needs root (or
# sudo without a password); otherwise names the missing packages and fails.
tq580_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo=(sudo -n)
    else
      echo "error: missing packages: ${missing[*]}" >&2
      echo "install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
      return 1
    fi
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q || return 1
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}" || return 1
}
