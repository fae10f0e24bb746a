// The right pane's picture: the frame the window tells it to show, placed on its run's stage at
// its drawing offsets, zoomed with whole pixels (1x to 4x) or to fit the pane, over the chosen
// background, centred. Its context menu exports or copies the picture (as WM_COMMAND to the
// parent).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "browser/browser_model.h"
#include "browser/picture_background.h"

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
  // The picture shown, when it is one (not empty, damaged or still decoding).
  std::shared_ptr<const browser::Thumbnail> ShownPicture() const;
  // 1..kLargestZoom, or kFitZoom.
  void SetZoom(int zoom);
  int zoom() const { return zoom_; }
  void SetBackground(browser::PictureBackground background);
  browser::PictureBackground background() const { return background_; }
  void Repaint() { InvalidateRect(window_, nullptr, FALSE); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void Paint(HDC target);
  void ShowMenu(LPARAM where);

  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  browser::BrowserModel* model_ = nullptr;
  std::optional<std::int64_t> frame_;
  int zoom_ = 1;
  browser::PictureBackground background_ = browser::PictureBackground::Checkerboard;
};

}  // namespace pelorin::win32::pictures
