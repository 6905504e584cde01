#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
# Quick when everything is present: apt-get update runs only before an install.
# Extra groups by name: "pacote" (what scripts/package.sh needs: the manual
# page's translator and the desktop entry's checker) and "clang" (the second
# compiler of the clang preset).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev fonts-dejavu-core
  firebird3.0-server-core firebird3.0-utils firebird3.0-server firebird-dev libfbclient2
  libzip-dev zipcmp zipmerge ziptool unzip
  libsimpleini-dev
  libgtest-dev libbenchmark-dev
  qt6-translations-l10n
  xvfb xauth
)
for grupo in "$@"; do
  case "$grupo" in
    pacote) packages+=(scdoc dpkg-dev file desktop-file-utils man-db) ;;
    clang) packages+=(clang) ;;
    *) echo "deps.sh: grupo desconhecido: $grupo (pacote, clang)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
