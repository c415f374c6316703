# 32-bit ARM (armv7 with hardware floating point), as on older phones: 32-bit long and
# pointers, unsigned char, 8-byte alignment of 64-bit values.
set(TG_CROSS_TRIPLET arm-linux-gnueabihf)
set(TG_CROSS_PROCESSOR arm)
set(TG_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
# Every part is built by this one compiler, so GCC's notes that 7.1 changed how some
# arguments are passed on 32-bit ARM concern nothing here.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
