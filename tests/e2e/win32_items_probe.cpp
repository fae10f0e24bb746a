// A small Windows console program that the item view's end-to-end test runs beside
// pelorin-pictures.exe, in the same Wine desktop, to read what a person would see. It prints as
// JSON (UTF-8): the window's place, the main window's controls, the item pane's and the strip's
// (text, screen rectangle, enabled, checked, visible, by control number), the archive list, the
// item list's cells, selection and where its rows and column headers are on the screen, the
// grid's selection, the Looks change's confirmation with its texts, and the message boxes of the
// browser's process.
//
//   win32_items_probe           the state
//   win32_items_probe close     asks the window to close, as its close box would
//   win32_items_probe settings  the browser's remembered values in the registry, as JSON
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <string>
#include <vector>

#include "browser/win32/control_ids.h"
#include "browser/win32/item_control_ids.h"
#include "browser/win32/registry_settings.h"
#include "win32_probe_support.h"

namespace ids = pelorin::win32::pictures;

namespace {

using namespace pelorin::e2e;

bool IsBrowserWindow(HWND window) { return ClassOf(window) == ids::kPicturesWindowClass; }

std::string Flag(bool value) { return value ? "true" : "false"; }

std::string ControlMembers(HWND control) {
  return "\"text\": " + JsonQuoted(TextOf(control)) + ", \"rect\": " + WindowRectJson(control) +
         ", \"enabled\": " + Flag(IsWindowEnabled(control)) +
         ", \"visible\": " + Flag(IsWindowVisible(control)) +
         ", \"checked\": " + std::to_string(Ask(control, BM_GETCHECK));
}

// The list view keeps its texts in the browser's process: the questions and their answers go
// through memory lent there.
class RemoteMemory {
 public:
  RemoteMemory(DWORD process, std::size_t size)
      : process_(
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process)),
        size_(size) {
    if (process_ != nullptr) {
      at_ = static_cast<char*>(
          VirtualAllocEx(process_, nullptr, size_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    }
  }
  ~RemoteMemory() {
    if (at_ != nullptr) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  char* at() const { return at_; }
  bool Write(std::size_t offset, const void* bytes, std::size_t size) const {
    return at_ != nullptr && WriteProcessMemory(process_, at_ + offset, bytes, size, nullptr);
  }
  bool Read(std::size_t offset, void* bytes, std::size_t size) const {
    return at_ != nullptr && ReadProcessMemory(process_, at_ + offset, bytes, size, nullptr);
  }

 private:
  HANDLE process_;
  std::size_t size_;
  char* at_ = nullptr;
};

std::wstring CellText(HWND list, const RemoteMemory& memory, int row, int column) {
  constexpr int kCharacters = 256;
  LVITEMW asked{};
  asked.iSubItem = column;
  asked.cchTextMax = kCharacters;
  asked.pszText = reinterpret_cast<LPWSTR>(memory.at() + sizeof(LVITEMW));
  std::vector<wchar_t> text(kCharacters + 1, L'\0');
  if (!memory.Write(0, &asked, sizeof asked)) return L"<no memory>";
  if (Ask(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory.at())) <
      0) {
    return L"<no answer>";
  }
  memory.Read(sizeof(LVITEMW), text.data(), kCharacters * sizeof(wchar_t));
  return std::wstring(text.data());
}

// A rectangle the list view gives in its client area, on the screen.
std::string ScreenRectJson(HWND window, RECT box) {
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&box), 2);
  return RectJson(box);
}

std::string ItemListJson(HWND list, DWORD process) {
  if (list == nullptr) return "null";
  RemoteMemory memory(process, 4096);
  const LRESULT count = Ask(list, LVM_GETITEMCOUNT);
  std::string rows = "[";
  for (int row = 0; row < count; ++row) {
    rows += (row ? ", [" : "[");
    for (int column = ids::kItemPosition; column <= ids::kItemPicture; ++column) {
      rows += (column ? ", " : "") + JsonQuoted(CellText(list, memory, row, column));
    }
    rows += "]";
  }
  rows += "]";
  const LRESULT top = Ask(list, LVM_GETTOPINDEX);
  RECT first{LVIR_BOUNDS, 0, 0, 0};
  memory.Write(0, &first, sizeof first);
  if (count > 0 && Ask(list, LVM_GETITEMRECT, static_cast<WPARAM>(top),
                       reinterpret_cast<LPARAM>(memory.at())) > 0) {
    memory.Read(0, &first, sizeof first);
  } else {
    first = RECT{};
  }
  HWND header = reinterpret_cast<HWND>(Ask(list, LVM_GETHEADER));
  std::string headers = "[";
  for (int column = ids::kItemPosition; column <= ids::kItemPicture; ++column) {
    RECT box{};
    if (Ask(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
            reinterpret_cast<LPARAM>(memory.at())) > 0) {
      memory.Read(0, &box, sizeof box);
    }
    headers += (column ? ", " : "") + ScreenRectJson(header, box);
  }
  headers += "]";
  return "{\"rows\": " + rows + ", \"selected\": " +
         std::to_string(Ask(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) +
         ", \"top\": " + std::to_string(top) + ", \"firstRow\": " + ScreenRectJson(list, first) +
         ", \"headers\": " + headers + "}";
}

std::string ConfirmJson(DWORD process) {
  const TopWindow found = FindTopWindow([process](HWND window) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == process && IsWindowVisible(window) &&
           ClassOf(window) == ids::kLooksChangeDialogClass;
  });
  if (found.window == nullptr) return "null";
  return "{\"title\": " + JsonQuoted(TextOf(found.window)) +
         ", \"rect\": " + WindowRectJson(found.window) +
         ", \"controls\": " + ControlsJson(found.window, ControlMembers) + "}";
}

std::string StateJson() {
  const TopWindow found = FindTopWindow(IsBrowserWindow);
  if (found.window == nullptr) return "{\"window\": null}";
  if (!IsWindowVisible(found.window)) {
    return "{\"window\": " + WindowRectJson(found.window) + ", \"visible\": false}";
  }
  HWND pane = GetDlgItem(found.window, ids::kItemPane);
  HWND strip = GetDlgItem(found.window, ids::kItemPicturesStrip);
  return "{\"window\": " + WindowRectJson(found.window) + ", \"visible\": true" +
         ", \"enabled\": " + Flag(IsWindowEnabled(found.window)) +
         ", \"main\": " + ControlsJson(found.window, ControlMembers) +
         ", \"pane\": " + ControlsJson(pane, ControlMembers) +
         ", \"strip\": " + ControlsJson(strip, ControlMembers) +
         ", \"archives\": " + ListBoxJson(GetDlgItem(found.window, ids::kArchiveList)) +
         ", \"items\": " + ItemListJson(GetDlgItem(pane, ids::kItemList), found.process) +
         ", \"grid\": " +
         std::to_string(Ask(GetDlgItem(found.window, ids::kPictureGrid), ids::kGridSelection)) +
         ", \"confirm\": " + ConfirmJson(found.process) +
         ", \"dialogs\": " + DialogsJson(VisibleDialogsOf(found.process)) + "}";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "close") {
    const TopWindow found = FindTopWindow(IsBrowserWindow);
    return found.window != nullptr && PostMessageW(found.window, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  const std::string json = command == "settings"
                               ? RegistryStringsJson(HKEY_CURRENT_USER, ids::kSettingsKey)
                               : StateJson();
  WriteToStandardOutput(json + "\n");
  return 0;
}
