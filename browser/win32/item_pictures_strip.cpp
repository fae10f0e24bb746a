/*
 * Shows one Looks across the three item archives: a framed box per archive with the picture
 * painted in it, a caption under each box, and a line naming the items that use the Looks. Place
 * moves the window and Relayout takes the box rectangles from LayOutItemStrip into boxes_. Show
 * fetches the pictures into pictures_ and sets the texts. WM_PAINT draws boxes_ and pictures_, so
 * a picture appears only after both a Place and a Show.
 */
#include "browser/win32/item_pictures_strip.h"

#include <commctrl.h>

#include <string>

#include "browser/tables/item_texts.h"
#include "browser/win32/control_text.h"
#include "browser/win32/item_control_ids.h"
#include "browser/win32/item_layout.h"
#include "browser/win32/pixel_drawing.h"

namespace pelorin::win32::pictures {

bool ItemPicturesStrip::Register(HINSTANCE instance) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = RoutedWindowProcedure<ItemPicturesStrip, &ItemPicturesStrip::strip_>;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  type.lpszClassName = kItemPicturesClass;
  return RegisterClassExW(&type) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void ItemPicturesStrip::Create(HWND parent, int id, HINSTANCE instance, HFONT font) {
  CreateWindowExW(0, kItemPicturesClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 10, 10, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
  // Each control is a child of strip_ with the given id and the strip's font.
  const auto add = [&](int control_id, DWORD style) {
    HWND control = CreateWindowExW(
        0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | style, 0, 0, 10, 10, strip_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
  };
  for (std::size_t i = 0; i < captions_.size(); ++i) {
    // The captions get consecutive ids from kBagPictureCaption in kItemArchives' order, centred,
    // and SS_EDITCONTROL lets each wrap over its two lines like an edit control.
    captions_[i] = add(kBagPictureCaption + static_cast<int>(i), SS_CENTER | SS_EDITCONTROL);
  }
  // The users line ends in an ellipsis when it is too long.
  users_ = add(kItemsOfPictureText, SS_LEFT | SS_ENDELLIPSIS);
}

void ItemPicturesStrip::Place(const RECT& box, int line, int dpi) {
  line_ = line;
  dpi_ = dpi;
  // box is in the parent's coordinates; Relayout then places the parts within the new client area.
  MoveWindow(strip_, box.left, box.top, box.right - box.left, box.bottom - box.top, TRUE);
  Relayout();
}

void ItemPicturesStrip::Relayout() {
  RECT client{};
  GetClientRect(strip_, &client);
  const ItemStripParts parts = LayOutItemStrip(client, line_, dpi_);
  // The boxes are only stored here and drawn by WM_PAINT, which the erase-and-invalidate below
  // brings about.
  boxes_ = parts.pictures;
  for (std::size_t i = 0; i < captions_.size(); ++i) MoveControl(captions_[i], parts.captions[i]);
  MoveControl(users_, parts.users);
  RedrawWindow(strip_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ItemPicturesStrip::Show(browser::ItemSession& session, std::optional<std::int64_t> looks) {
  namespace texts = browser::texts;
  // With no Looks, every archive counts as NoArchive, no picture is fetched, the captions show
  // only the archive names and the users line is empty.
  const browser::ItemPictures facts =
      looks ? session.PicturesOf(*looks)
            : browser::ItemPictures{browser::SlotFact::NoArchive, browser::SlotFact::NoArchive,
                                    browser::SlotFact::NoArchive};
  // Pictures are asked 4 pixels smaller than a full box side, 2 per side, to fit within the frame.
  const int side = ItemStripBoxSide(dpi_) - 4;
  for (std::size_t i = 0; i < captions_.size(); ++i) {
    const browser::ItemArchive archive = browser::kItemArchives[i];
    const bool shown = looks && facts[i] == browser::SlotFact::Picture;
    pictures_[i] = shown ? session.Picture(archive, *looks, side) : nullptr;
    // A caption reads the archive's label, a full-width colon and the text for its fact.
    SetControlText(captions_[i], looks ? std::string(texts::ItemArchiveLabel(archive)) + "：" +
                                             texts::ItemPictureText(archive, facts[i])
                                       : std::string(texts::ItemArchiveLabel(archive)));
  }
  // Without an open table the users line stays empty, even with a Looks selected.
  SetControlText(users_, looks && session.is_open()
                             ? texts::ItemsOfPictureText(session.ItemsUsing(*looks))
                             : std::string());
  InvalidateRect(strip_, nullptr, TRUE);
}

LRESULT ItemPicturesStrip::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND window = strip_;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(strip_, &paint);
      for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // Every box is framed even when empty; a picture is drawn, centred in its box, only when
        // its slot holds a picture.
        FrameRect(dc, &boxes_[i], GetSysColorBrush(COLOR_BTNSHADOW));
        const browser::Thumbnail* picture = pictures_[i].get();
        if (picture == nullptr || picture->state != archive::SlotState::Picture) continue;
        const DevicePixels pixels = OverCheckerboard(*picture, 4);
        DrawPixels(dc, (boxes_[i].left + boxes_[i].right - pixels.width) / 2,
                   (boxes_[i].top + boxes_[i].bottom - pixels.height) / 2, pixels);
      }
      EndPaint(strip_, &paint);
      return 0;
    }
    case WM_SETFONT:
      // The window's font for another DPI, for the captions and the line.
      for (HWND child = GetWindow(strip_, GW_CHILD); child != nullptr;
           child = GetWindow(child, GW_HWNDNEXT)) {
        // wparam and lparam go on unchanged, so the redraw flag the sender chose applies to each
        // child.
        SendMessageW(child, WM_SETFONT, wparam, lparam);
      }
      return 0;
    case WM_NCDESTROY:
      // strip_ is cleared as the window goes away, and `window` still gives DefWindowProcW the
      // handle.
      strip_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace pelorin::win32::pictures
