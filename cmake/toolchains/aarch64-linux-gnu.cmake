# arm64, as on today's phones: 64-bit long and pointers, unsigned char, fused multiply-add.
set(TG_CROSS_TRIPLET aarch64-linux-gnu)
set(TG_CROSS_PROCESSOR aarch64)
set(TG_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
