# CMake toolchain for 64-bit Windows with Debian's mingw-w64, in its posix
# thread model (the one std::thread and Qt's threads need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(KOROPON_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KOROPON_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOROPON_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KOROPON_MINGW_TRIPLET}-windres)

# Headers and libraries only from the cross sysroot and the prefixes given in
# CMAKE_PREFIX_PATH (the cross-built Qt and JPEG library); programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KOROPON_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
