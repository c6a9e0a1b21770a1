# Cross-building for 64-bit ARM (a phone's processor) with Debian's cross
# compiler and Debian's arm64 libraries (multiarch, under
# /usr/lib/aarch64-linux-gnu); programs built run under qemu-user.
# scripts/arm64.sh uses it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# The arm64 libraries' pkg-config files only: the build machine's own
# must never be picked up.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Debian's multiarch root is the machine's own root; the arm64 loader lives
# in /lib, so qemu needs no separate prefix.
find_program(SALON_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SALON_QEMU_AARCH64})
