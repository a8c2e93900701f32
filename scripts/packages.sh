# Sourced by the scripts beside it. Installs with apt-get whatever of the Debian packages the
# build, the tests and the program need is missing, and nothing when all is there.
picker_packages="g++ cmake make qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev \
  libfontconfig-dev libxcb1-dev libxcb-xtest0-dev libxcb-xinput-dev libxcb-xinerama0-dev liblcms2-dev icc-profiles-free colord-data \
  librsvg2-bin gzip xvfb xauth xdotool x11-xserver-utils imagemagick fonts-liberation \
  desktop-file-utils appstream man-db dpkg-dev file lintian \
  gimp-data \
  dbus python3-dbus python3-gi sway pipewire xdg-desktop-portal xdg-desktop-portal-wlr grim qt6-wayland wtype"

picker_install_missing() {
  local missing=""
  for package in $picker_packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  # As root directly; otherwise through sudo, which a fresh machine's root shell lacks.
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Installing needs root: run this as root, or install sudo, or install by hand:$missing" >&2
      return 1
    fi
    as_root=(sudo)
  fi
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}
