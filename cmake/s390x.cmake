# Cross build for IBM Z Linux, a big-endian machine, with Debian's cross
# compiler, the tests run under QEMU's user-mode emulator (apt-get install
# g++-s390x-linux-gnu qemu-user): every byte the program reads and writes is
# checked on the other byte order. `make test-s390x` uses it:
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x.cmake
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(SPCCONV_TRIPLE s390x-linux-gnu)
set(SPCCONV_QEMU_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
