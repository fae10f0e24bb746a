/*
 * Shows the shell's file dialogs as COM objects and returns the chosen file-system path, or none
 * when a dialog cannot be created, is cancelled or yields no path. The open-style choosers all go
 * through ShowOpenDialog and differ only in options, title and filters. The export chooser builds
 * a save dialog of its own and reads its result through PathOfResult.
 */
#include "browser/win32/shell_dialogs.h"

#include <shobjidl.h>

#include <string>

#include "browser/tables/item_texts.h"
#include "browser/tables/monster_texts.h"
#include "browser/texts/texts.h"
#include "browser/texts/view_texts.h"
#include "browser/win32/utf8_text.h"

namespace pelorin::win32::pictures {
namespace {

// Shows the open dialog with the options added to its defaults; the chosen item's file path.
std::optional<std::filesystem::path> ShowOpenDialog(HWND owner, FILEOPENDIALOGOPTIONS added,
                                                    std::string_view title,
                                                    const COMDLG_FILTERSPEC* filters,
                                                    UINT filter_count) {
  IFileOpenDialog* dialog = nullptr;
  // COM must be initialized on the calling thread; otherwise creation fails and none is returned.
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&dialog)))) {
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  // The options are added to the dialog's defaults rather than replacing them; FOS_FORCEFILESYSTEM
  // limits choices to file-system items, so SIGDN_FILESYSPATH can give a path.
  dialog->GetOptions(&options);
  dialog->SetOptions(options | added | FOS_FORCEFILESYSTEM);
  const std::wstring wide_title = Wide(title);
  dialog->SetTitle(wide_title.c_str());
  if (filter_count > 0) dialog->SetFileTypes(filter_count, filters);
  std::optional<std::filesystem::path> chosen;
  IShellItem* item = nullptr;
  // Show fails when the user cancels, so no result is read and none is returned.
  if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&item))) {
    wchar_t* path = nullptr;
    // The shell allocates the path string, so it is copied into the result before CoTaskMemFree.
    if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
      chosen = std::filesystem::path(path);
      CoTaskMemFree(path);
    }
    item->Release();
  }
  dialog->Release();
  return chosen;
}

// The chosen item's file path, releasing the item.
std::optional<std::filesystem::path> PathOfResult(IFileDialog* dialog) {
  std::optional<std::filesystem::path> chosen;
  IShellItem* item = nullptr;
  if (SUCCEEDED(dialog->GetResult(&item))) {
    wchar_t* path = nullptr;
    if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
      chosen = std::filesystem::path(path);
      CoTaskMemFree(path);
    }
    item->Release();
  }
  return chosen;
}

}  // namespace

std::optional<std::filesystem::path> ChooseArchiveFile(HWND owner) {
  // Static, so the filter names are built once and outlive every dialog whose COMDLG_FILTERSPEC
  // points into them.
  static const std::wstring archives_name =
      Wide(browser::texts::kArchiveFileKind) + L" (*.wil, *.wix, *.wzl, *.wzx, *.wis)";
  static const std::wstring all_name = Wide(browser::texts::kAllFilesKind);
  // The first entry is the filter the dialog starts with; the second lets any file be picked.
  const COMDLG_FILTERSPEC filters[] = {{archives_name.c_str(), L"*.wil;*.wix;*.wzl;*.wzx;*.wis"},
                                       {all_name.c_str(), L"*.*"}};
  return ShowOpenDialog(owner, FOS_FILEMUSTEXIST, browser::texts::kChooseArchiveFileTitle, filters,
                        2);
}

std::optional<std::filesystem::path> ChooseExportFile(HWND owner,
                                                      const std::filesystem::path& suggested) {
  IFileSaveDialog* dialog = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&dialog)))) {
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM);
  const std::wstring title = Wide(browser::texts::kExportTitle);
  dialog->SetTitle(title.c_str());
  static const std::wstring png_name = Wide(browser::texts::kPngFileKind) + L" (*.png)";
  const COMDLG_FILTERSPEC filters[] = {{png_name.c_str(), L"*.png"}};
  dialog->SetFileTypes(1, filters);
  // The dialog appends this when the user types a name without an extension.
  dialog->SetDefaultExtension(L"png");
  // Only the file name seeds the name box; the folder is set separately below.
  dialog->SetFileName(suggested.filename().c_str());
  IShellItem* folder = nullptr;
  // The starting folder is set only when `suggested` has a parent path that the shell can turn
  // into an item; otherwise the dialog chooses where to start.
  if (suggested.has_parent_path() &&
      SUCCEEDED(SHCreateItemFromParsingName(suggested.parent_path().c_str(), nullptr,
                                            IID_PPV_ARGS(&folder)))) {
    dialog->SetFolder(folder);
    folder->Release();
  }
  std::optional<std::filesystem::path> chosen;
  if (SUCCEEDED(dialog->Show(owner))) chosen = PathOfResult(dialog);
  dialog->Release();
  return chosen;
}

std::optional<std::filesystem::path> ChooseFolder(HWND owner) {
  // Takes no filters; FOS_PATHMUSTEXIST refuses a typed path that does not exist.
  return ShowOpenDialog(owner, FOS_PICKFOLDERS | FOS_PATHMUSTEXIST,
                        browser::texts::kChooseFolderTitle, nullptr, 0);
}

std::optional<std::filesystem::path> ChooseTableFile(HWND owner) {
  static const std::wstring tables_name = Wide(browser::texts::kTableFileKind) + L" (*.txt, *.tbl)";
  static const std::wstring all_name = Wide(browser::texts::kAllFilesKind);
  const COMDLG_FILTERSPEC filters[] = {{tables_name.c_str(), L"*.txt;*.tbl"},
                                       {all_name.c_str(), L"*.*"}};
  return ShowOpenDialog(owner, FOS_FILEMUSTEXIST, browser::texts::kChooseTableTitle, filters, 2);
}

std::optional<std::filesystem::path> ChooseMonsterTableFile(HWND owner) {
  static const std::wstring tables_name =
      Wide(browser::texts::kMonsterTableFileKind) + L" (*.DB, *.sqlite)";
  static const std::wstring all_name = Wide(browser::texts::kAllFilesKind);
  // Patterns in one filter are separated by semicolons; the item table uses the same set.
  const COMDLG_FILTERSPEC filters[] = {{tables_name.c_str(), L"*.DB;*.sqlite;*.sqlite3"},
                                       {all_name.c_str(), L"*.*"}};
  return ShowOpenDialog(owner, FOS_FILEMUSTEXIST, browser::texts::kChooseMonsterTableTitle, filters,
                        2);
}

std::optional<std::filesystem::path> ChooseItemTableFile(HWND owner) {
  static const std::wstring tables_name =
      Wide(browser::texts::kItemTableFileKind) + L" (*.DB, *.sqlite)";
  static const std::wstring all_name = Wide(browser::texts::kAllFilesKind);
  const COMDLG_FILTERSPEC filters[] = {{tables_name.c_str(), L"*.DB;*.sqlite;*.sqlite3"},
                                       {all_name.c_str(), L"*.*"}};
  return ShowOpenDialog(owner, FOS_FILEMUSTEXIST, browser::texts::kChooseItemTableTitle, filters,
                        2);
}

}  // namespace pelorin::win32::pictures
