#!/usr/bin/env bash
# Installs the Debian 12 packages the editor and its tests need, only when missing.
set -euo pipefail
# qt6-translations-l10n: the standard dialogs in Hungarian; breeze-icon-theme and libqt6svg6: the icons.
# python3-pyftpdlib, python3-openssl, openssh-server: the FTP, FTPS and SFTP servers the publishing tests start;
# hunspell: the command-line checker the spelling test compares with; python3-xlrd: the spreadsheet reader the
# export test reads its files with.
pkgs=(cmake ninja-build g++ ccache pkg-config qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev
      qt6-translations-l10n breeze-icon-theme libqt6svg6
      qt6-webengine-dev libzip-dev libsodium-dev libcurl4-openssl-dev libhunspell-dev hunspell-hu
      hunspell-en-us libgl-dev libxkbcommon-dev libbenchmark-dev xvfb xauth xdotool x11-utils x11-xserver-utils libxcb1-dev
      imagemagick clang libclang-rt-14-dev python3 python3-pyftpdlib python3-openssl openssh-server hunspell
      zip unzip e2fsprogs python3-xlrd)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
