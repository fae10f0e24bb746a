// Preloaded into the program to stand for a system without character-set converters: every
// iconv_open fails as glibc's does when it has no converter for the pair asked for.
#include <iconv.h>

#include <cerrno>

extern "C" iconv_t iconv_open(const char*, const char*) {
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}
