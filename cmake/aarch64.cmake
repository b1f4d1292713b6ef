# Cross build for 64-bit ARM Linux with Debian's cross compiler, the tests run
# under QEMU's user-mode emulator (apt-get install g++-aarch64-linux-gnu
# qemu-user). `make test-aarch64` uses it:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SPCCONV_TRIPLE aarch64-linux-gnu)
set(SPCCONV_QEMU_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
