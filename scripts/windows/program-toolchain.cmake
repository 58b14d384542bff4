# The program's toolchain for Windows: mingw-w64's (the one Qt was
# cross-built with), with the cross-built Qt and JPEG library, given as
# CMAKE_PREFIX_PATH, searched as a second root beside the compiler's.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
