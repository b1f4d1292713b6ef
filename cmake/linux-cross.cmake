# What a cross build for another Linux machine shares: Debian's cross
# compiler for SPCCONV_TRIPLE, the target's own libraries and headers, and
# QEMU's user-mode emulator for SPCCONV_QEMU_ARCH to run every target binary
# a test starts. cmake/aarch64.cmake and cmake/s390x.cmake set the three
# names and include this file.
set(CMAKE_SYSTEM_NAME Linux)
set(SPCCONV_TARGET_ROOT /usr/${SPCCONV_TRIPLE})

set(CMAKE_CXX_COMPILER ${SPCCONV_TRIPLE}-g++)
set(CMAKE_C_COMPILER ${SPCCONV_TRIPLE}-gcc)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH ${SPCCONV_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every target binary a test runs goes through the emulator, with the
# target's loader and libraries.
find_program(SPCCONV_QEMU NAMES qemu-${SPCCONV_QEMU_ARCH} qemu-${SPCCONV_QEMU_ARCH}-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SPCCONV_QEMU} -L ${SPCCONV_TARGET_ROOT})
