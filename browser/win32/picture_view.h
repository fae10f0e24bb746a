// The right pane's picture: one picture at its real size, enlarged 1x to 4x with whole pixels,
// on a checkerboard, centred. It shows whatever frame the window tells it to.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "browser/browser_model.h"

namespace pelorin::win32::pictures {

class PictureView {
 public:
  static bool Register(HINSTANCE instance);

  PictureView() = default;
  PictureView(const PictureView&) = delete;
  PictureView& operator=(const PictureView&) = delete;

  void Create(HWND parent, int id, HINSTANCE instance, HFONT font);
  void Attach(browser::BrowserModel& model) { model_ = &model; }
  HWND handle() const { return window_; }

  void Show(std::optional<std::int64_t> frame);
  std::optional<std::int64_t> frame() const { return frame_; }
  void SetZoom(int zoom);
  int zoom() const { return zoom_; }
  void Repaint() { InvalidateRect(window_, nullptr, FALSE); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void Paint(HDC target);

  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  browser::BrowserModel* model_ = nullptr;
  std::optional<std::int64_t> frame_;
  int zoom_ = 1;
};

}  // namespace pelorin::win32::pictures
