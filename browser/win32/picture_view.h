// The right pane's picture: the frame the window tells it to show, placed on its run's stage at
// its drawing offsets, zoomed with whole pixels (1x to 4x) or to fit the pane, over the chosen
// background. One that fits is centred; a larger one gets scroll bars and follows the mouse when
// dragged. Its context menu exports or copies the picture (as WM_COMMAND to the parent).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "app/win32/window_class.h"
#include "browser/model/browser_model.h"
#include "browser/pictures/picture_background.h"
#include "browser/pictures/picture_scrolling.h"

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
  // The frame's picture may have arrived or changed: bars and drawing follow it.
  void Repaint();

 private:
  template <class Owner, HWND Owner::*kWindow>
  friend LRESULT CALLBACK win32::RoutedWindowProcedure(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Paint(HDC target);
  void ShowMenu(LPARAM where);

  // The shown picture's size once enlarged (0 x 0 while there is none to draw, and under the
  // fit zoom, which never needs bars).
  browser::PixelSize PictureSize() const;
  browser::PixelSize ViewSize() const;
  // Shows or hides the bars for the picture and the pane, and sets their ranges.
  void UpdateScrollBars();
  void ScrollTo(browser::PixelPoint wanted);
  void OnScroll(int bar, WPARAM wparam);
  void OnWheel(int bar, int delta);

  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  browser::BrowserModel* model_ = nullptr;
  std::optional<std::int64_t> frame_;
  int zoom_ = 1;
  browser::PictureBackground background_ = browser::PictureBackground::Checkerboard;
  browser::PixelPoint scroll_;
  bool updating_bars_ = false;
  int wheel_rest_[2] = {0, 0};
  // While the picture is dragged: where the button went down, and the scroll position then.
  std::optional<browser::PixelPoint> press_;
  browser::PixelPoint scroll_at_press_;
};

}  // namespace pelorin::win32::pictures
