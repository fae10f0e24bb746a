// The texts of the monster list, the code change and the monster table's refusals, in
// Simplified Chinese, UTF-8, in the style of the rest of the browser (texts.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/tables/code_change.h"
#include "browser/tables/monster_roster.h"
#include "server_tables/refusal.h"
#include "server_tables/server_table.h"

namespace pelorin::browser::texts {

inline constexpr std::string_view kOpenMonsterTableButton = "打开怪物表…";
inline constexpr std::string_view kChooseMonsterTableTitle = "选择服务器的怪物表";
inline constexpr std::string_view kMonsterTableFileKind = "怪物表";  // in the file dialog's list
inline constexpr std::string_view kMonstersHeading = "怪物";
inline constexpr std::string_view kPositionColumn = "位置";
inline constexpr std::string_view kNameColumn = "名称";
inline constexpr std::string_view kCodeColumn = "代码";
inline constexpr std::string_view kPictureColumn = "图片";
inline constexpr std::string_view kMonsterFilterPlaceholder = "名称的一部分，或 # 加代码";
inline constexpr std::string_view kMissingOnlyButton = "只看没有图片的怪物";
inline constexpr std::string_view kNullCode = "NULL";
inline constexpr std::string_view kPictureMissing = "没有这张图片";
inline constexpr std::string_view kSetCodeButton = "设为此怪物的外观";
// Tooltips of the monster list's controls.
inline constexpr std::string_view kOpenMonsterTableTip =
    "打开服务器的怪物表：Paradox 的 Monster.DB，或含 Monster 表的 SQLite 数据库";
inline constexpr std::string_view kSetCodeTip =
    "把所选怪物的外观代码改为所选图片的代码（先确认，并先备份整个怪物表）";
inline constexpr std::string_view kCodeColumnTip = "外观代码；黄色底表示另有怪物使用同一代码";
inline constexpr std::string_view kUndoButton = "撤销";
inline constexpr std::string_view kReloadTableButton = "重新读取";
inline constexpr std::string_view kNoMonsterUsesPicture = "没有怪物使用此外观";
inline constexpr std::string_view kUsersOfPicturePrefix = "使用此外观的怪物：";
inline constexpr std::string_view kOkButton = "确定";
inline constexpr std::string_view kCancelButton = "取消";
inline constexpr std::string_view kReloadQuestion = "现在重新读取怪物表吗？";
inline constexpr std::string_view kRestoreAnywayButton = "仍要恢复";
// Above the library's own English line under a refusal's sentence in a message box.
inline constexpr std::string_view kDetailsHeading = "详细信息：";
inline constexpr std::string_view kNoMonsterTableHint =
    "打开服务器的怪物表（Paradox 或 SQLite），或将它拖到此窗口";
inline constexpr std::string_view kMonstersOptionWithoutTable =
    "命令行中 --monsters 后面缺少怪物表文件";
inline constexpr std::string_view kItemsOptionWithoutTable = "命令行中 --items 后面缺少物品表文件";
// pelorin-pictures --help
inline constexpr std::string_view kPicturesUsage =
    "用法：pelorin-pictures [文件夹 | 图库文件] [--monsters 怪物表] [--items 物品表]\n"
    "  文件夹      客户端的 Data 文件夹（或任何放着图库的文件夹）\n"
    "  图库文件    一个图库，例如 Mon18.wzl\n"
    "  --monsters  服务器的怪物表：Paradox 的 Monster.DB，或 SQLite 数据库\n"
    "  --items     服务器的物品表：Paradox 的 StdItems.DB，或 SQLite 数据库；从物品开始\n"
    "  --version   显示版本\n"
    "  --help      显示此说明\n";
// "命令行中的 --verbose 不是本程序的选项，已忽略"
std::string UnknownOptionText(std::string_view option);
// "一次只能打开一个文件夹或图库：已打开 Data，未打开 Other"
std::string SecondPathText(std::string_view opened, std::string_view ignored);

// Over a filtered list: "显示 339 / 426", or that nothing matches the filter
// ("没有符合筛选条件的怪物（共 426 个）"); `noun` is "怪物" or "物品".
std::string ShownCountText(std::size_t shown, std::size_t total, std::string_view noun);

// Names in a list: "鸡、鹿、羊"; past `most` names, "… 等 12 个".
inline constexpr std::size_t kMostNamesShown = 10;
std::string JoinNames(const std::vector<std::string>& names, std::size_t most = kMostNamesShown);

// The code column: "176", or "NULL".
std::string MonsterCodeText(std::optional<std::int64_t> code);
// The code column: the code, "NULL", or a code that is no whole number: "abc（不是整数）".
std::string MonsterCodeColumnText(const MonsterRow& row);
// The code column's tooltip for a code other monsters share: "另有 2 个怪物使用代码 176".
std::string SharedCodeText(std::int64_t code, int others);
// Where a code's picture is: "Mon18 序号 1440".
std::string PlaceText(PicturePlace place);
// Why a row's code shows no picture, one sentence, after kPictureMissing in the tooltip
// ("没有这张图片：Mon12 不在 Data 文件夹中"); "" for a code that shows its picture.
std::string CodeLookText(const MonsterRow& row);
// The status line when a monster is chosen: where its picture is ("Mon18 序号 4320"), with
// "另有 2 个怪物使用代码 176" for a shared code; or why it shows none (CodeLookText).
std::string ChosenMonsterStatus(const MonsterRow& row);
// Under the grid when a picture is selected: "使用此外观的怪物：鸡、鹿", or that none does.
std::string UsersOfPictureText(const std::vector<std::string>& names);

// The confirmation of "设为此怪物的外观": a title and the lines above the two pictures.
std::string ConfirmChangeTitle();
std::string ConfirmChangeText(const CodeChangeProposal& proposal);
// The captions under the two pictures: "原外观：Mon18 序号 1440", "新外观：…".
std::string OldPictureCaption(const CodeChangeProposal& proposal);
std::string NewPictureCaption(const CodeChangeProposal& proposal);
// Why "设为此怪物的外观" is not offered (the button's tooltip while it is disabled).
std::string NoProposalText(NoProposal reason);

// One Chinese sentence for every refusal of the monster table (or the item table), naming the
// table's file once, built from the refusal's kind and facts: the library's own English words
// never enter it (RefusalDetails gives them, for a detail the user can open).
std::string RefusalText(
    const server_tables::Refusal& refusal,
    server_tables::TableSubject subject = server_tables::TableSubject::Monsters);
// The library's own line for a refusal (English, with the system's words where there are any).
std::string RefusalDetails(const server_tables::Refusal& refusal);
// The status line while a write waits for another write to the same table (from another
// window or the command line) to end: "另一个窗口或命令正在写入怪物表 Monster.DB，等待它结束
// （最多 10 秒）…".
std::string WaitingForAnotherWriteText(
    const std::filesystem::path& table,
    server_tables::TableSubject subject = server_tables::TableSubject::Monsters);
// Undo found its change overwritten by another program (LastChangeOverwritten, same record):
// "「骷髅」（第 4 条）的外观代码上次由 176 改为 172，之后已被别的程序改为 99。仍要恢复为 176
// 吗？…".
std::string RestoreOverwrittenQuestion(
    const server_tables::Refusal& refusal,
    server_tables::TableSubject subject = server_tables::TableSubject::Monsters);
// The table on disk changed since the window read it; the window offers kReloadTableButton.
std::string ChangedOnDiskText(
    const std::filesystem::path& table,
    server_tables::TableSubject subject = server_tables::TableSubject::Monsters);

// The status line after the window read its table again because another program changed it:
// "怪物表 Monster.DB 已被其他程序修改，已重新读取".
std::string ReloadedAfterChangeText(
    const std::filesystem::path& table,
    server_tables::TableSubject subject = server_tables::TableSubject::Monsters);
// The undo button's tooltip: what it reverts, "撤销：鹿 161 → 170" (the change as it was made).
std::string UndoTip(const server_tables::FieldChange& change);
// The question before an undo: which record goes back to what, and, for a change this window
// did not make, that it was made elsewhere (the command line, another window).
std::string ConfirmUndoText(const server_tables::FieldChange& change, bool made_here);

// The status line after a change and after an undo: what changed, where the backup is, and
// that the server must reload its table (of the change's subject).
std::string ChangedStatus(const server_tables::FieldChange& change);
std::string UndoneStatus(const server_tables::FieldChange& change);
// The status line after opening a table: "怪物表 Monster.DB：312 个怪物" (or "物品表 StdItems.DB：
// 900 个物品"), with its warnings.
std::string TableOpenedStatus(const server_tables::ServerTable& table);

}  // namespace pelorin::browser::texts
