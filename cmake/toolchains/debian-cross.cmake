# Shared part of the ARM toolchains: Debian's cross compiler for TG_CROSS_TRIPLET and the
# libraries of Debian's multiarch packages for that processor (/usr/lib/<triplet>), run
# under qemu-user. The including file sets TG_CROSS_TRIPLET, TG_CROSS_PROCESSOR, TG_CROSS_QEMU.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${TG_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${TG_CROSS_TRIPLET})

set(CMAKE_C_COMPILER ${TG_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TG_CROSS_TRIPLET}-g++)

# Headers of the multiarch -dev packages live in /usr/include, shared with the host, and
# their libraries and CMake packages under /usr/lib/<triplet>; the cross compiler's own
# sysroot is /usr/<triplet>. Programs (javac, pkg-config) are never taken from there.
set(CMAKE_FIND_ROOT_PATH /usr/${TG_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# Only this processor's libraries: never an x86-64 one from /usr/lib/x86_64-linux-gnu.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)

# ctest and gtest_discover_tests run every test program through qemu-user, on the
# processor's own Debian runtime (libc6, libstdc++6 of that architecture, loader in /lib).
# Not on the cross compiler's copy under /usr/<triplet> (qemu -L): under qemu 7.2 a child
# forked there hangs (arm64) or crashes (armhf), and the store's tests fork.
set(CMAKE_CROSSCOMPILING_EMULATOR ${TG_CROSS_QEMU})
