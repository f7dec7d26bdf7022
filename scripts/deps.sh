# Installs the Debian packages a command needs when any of them is missing.
# Sourced by scripts/run.sh and scripts/test.sh.

TIDEWELL_BUILD_PACKAGES="cmake g++ make pkg-config libwxgtk3.2-dev libgtk-3-dev libglib2.0-dev"
TIDEWELL_TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils x11-apps \
xdotool wmctrl openbox trayer dbus python3-dbusmock python3-dbus at-spi2-core \
imagemagick fonts-wqy-microhei iproute2 util-linux procps"

tidewell_ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

tidewell_build() {
  local dir="$1"; shift
  cmake -S . -B "$dir" "$@"
  cmake --build "$dir" -j"$(nproc)"
}
