// Under the grid in the item view: the selected picture's index in the three item archives side
// by side (背包 / 地面 / 身上), a small picture and its caption each, and the line naming the
// items that use it. The captions and the line are static controls, so that they can be read.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/win32/window_class.h"
#include "browser/pictures/thumbnail.h"
#include "browser/tables/item_session.h"
#include "browser/win32/window_dpi.h"

namespace pelorin::win32::pictures {

class ItemPicturesStrip {
 public:
  static bool Register(HINSTANCE instance);

  ItemPicturesStrip() = default;
  ItemPicturesStrip(const ItemPicturesStrip&) = delete;
  ItemPicturesStrip& operator=(const ItemPicturesStrip&) = delete;

  void Create(HWND parent, int id, HINSTANCE instance, HFONT font);
  HWND handle() const { return strip_; }
  // `box` in the parent's client coordinates.
  void Place(const RECT& box, int line, int dpi);
  // What the archives hold at `looks` (none: no picture of an item archive is selected).
  void Show(browser::ItemSession& session, std::optional<std::int64_t> looks);

 private:
  template <class Owner, HWND Owner::*kWindow>
  friend LRESULT CALLBACK win32::RoutedWindowProcedure(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Relayout();

  HWND strip_ = nullptr;
  std::array<HWND, 3> captions_{};
  HWND users_ = nullptr;
  std::array<RECT, 3> boxes_{};
  std::array<std::shared_ptr<const browser::Thumbnail>, 3> pictures_;
  int line_ = 16;
  int dpi_ = kStandardDpi;
};

}  // namespace pelorin::win32::pictures
