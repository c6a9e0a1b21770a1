#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need. As root it
# runs apt-get; otherwise it prints the line to run and fails if anything is
# missing.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libjansson-dev libsqlite3-dev libfontconfig-dev zlib1g-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless default-jdk-headless
  fonts-dejavu-core fonts-liberation2 python3 clang-format
  openssl ca-certificates binutils
  libcli11-dev clang-tidy python3-flake8
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
