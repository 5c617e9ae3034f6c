# Cross-building for arm64 (aarch64) Linux on a Debian amd64 machine: Debian's crossbuild-essential-arm64
# compilers and the :arm64 development packages (multiarch, under /usr/lib/aarch64-linux-gnu), with
# qemu-aarch64 running what is built (scripts/test-arm64.sh).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Libraries and packages of the target only; headers are shared between the architectures.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE /usr/bin/aarch64-linux-gnu-pkg-config)
# The programs run on the :arm64 packages' own loader and C library (/lib/ld-linux-aarch64.so.1, as a
# phone runs on its own), not on the cross compiler's copies under /usr/aarch64-linux-gnu: a loader of
# one with the libraries of the other hangs at the first thread.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
