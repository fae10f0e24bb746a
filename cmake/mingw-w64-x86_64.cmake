# Cross-building the Windows program with Debian's MinGW-w64; tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# Stop before CMake looks for a compiler when MinGW-w64 is missing: a configure that fails inside
# the compiler check leaves a cache without the build type's flags, and every later configure of
# that folder would then build without optimisation.
foreach(tool x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-g++-posix)
  find_program(PELORIN_FOUND_${tool} ${tool} NO_CACHE)
  if(NOT PELORIN_FOUND_${tool})
    message(FATAL_ERROR "${tool} was not found: MinGW-w64 is not installed. Install it "
      "(tools/install_packages.sh test, or apt-get install g++-mingw-w64-x86-64) and configure "
      "again.")
  endif()
endforeach()
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
# Archives that the link-time optimiser can read.
set(CMAKE_AR x86_64-w64-mingw32-gcc-ar-posix)
set(CMAKE_RANLIB x86_64-w64-mingw32-gcc-ranlib-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
