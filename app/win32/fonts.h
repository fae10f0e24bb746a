// The fonts the controls use, made once per face, height and weight and kept until the layer
// releases them. A default font setting gives the system's default GUI font.
#pragma once

#include <windows.h>

#include <vector>

#include "app/layout.h"

namespace pelorin::win32 {

class Fonts {
 public:
  Fonts() = default;
  ~Fonts() { Release(); }
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  HFONT For(const FontSpec& wanted);
  void Release();

 private:
  struct Made {
    FontSpec wanted;
    HFONT font;
  };
  std::vector<Made> made_;
};

}  // namespace pelorin::win32
