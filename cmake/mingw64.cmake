# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler (apt-get
# install g++-mingw-w64-x86-64-posix), the program run under Wine (apt-get
# install wine wine64). `make windows` and `make test-windows` use it:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw64.cmake
# (the tests are built for this machine and run the .exe: see the Makefile)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SPCCONV_TRIPLE x86_64-w64-mingw32)

# The POSIX threads flavour: std::thread and std::mutex of C++20 need it.
set(CMAKE_CXX_COMPILER ${SPCCONV_TRIPLE}-g++-posix)
set(CMAKE_C_COMPILER ${SPCCONV_TRIPLE}-gcc-posix)
set(CMAKE_RC_COMPILER ${SPCCONV_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SPCCONV_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# What runs a Windows binary here, where it is installed.
find_program(SPCCONV_WINE NAMES wine wine64)
if(SPCCONV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SPCCONV_WINE})
endif()
