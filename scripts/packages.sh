# Sourced by the scripts beside it. Installs with apt-get whatever of the Debian packages the
# build, the tests and the program need is missing, and nothing when all is there.
picker_packages="g++ cmake make qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev \
  libxcb1-dev libxcb-xtest0-dev libxcb-xinput-dev \
  librsvg2-bin gzip xvfb xauth xdotool x11-xserver-utils imagemagick fonts-liberation \
  desktop-file-utils appstream man-db dpkg-dev file \
  dbus python3-dbus python3-gi sway pipewire xdg-desktop-portal xdg-desktop-portal-wlr grim qt6-wayland wtype"

picker_install_missing() {
  local missing=""
  for package in $picker_packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}
