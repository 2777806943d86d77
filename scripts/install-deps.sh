#!/usr/bin/env bash
# Installs the Debian 12 packages Sordane needs to build, run and test.
# Runs apt-get update only when something is missing, so a ready machine is untouched.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build pkg-config
  # Qt 6.4: Core, Gui, Widgets, Network, Test, Multimedia (sounds)
  qt6-base-dev qt6-multimedia-dev
  # cooperative workers on the GUI thread
  qcoro-qt6-dev
  # MIME message parsing and building
  libgmime-3.0-dev
  # text conversion for names Qt refuses
  libicu-dev
  # spell checking of the reply and the signature: Hunspell and the French
  # dictionary (used when the user's own language has none installed)
  libhunspell-dev hunspell-fr
  # time-zone data for local dates (and the date tests across zones)
  tzdata
  # glyphs the windows show, and the condensed face their captions are set in
  fonts-dejavu-core fonts-dejavu-extra
  # Qt's own texts (context menus, standard buttons, errors) in French
  qt6-translations-l10n
  # test servers started on loopback: POP3, SMTP, certificates
  dovecot-pop3d dovecot-core python3 python3-aiosmtpd openssl
  # headless display for the few tests that need a real one
  xvfb xauth
  # benchmarks
  libbenchmark-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
