// The texts of the item list and the Looks change, in Simplified Chinese, UTF-8, in the style of
// the monster list's (monster_texts.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/tables/item_roster.h"

namespace pelorin::browser::texts {

inline constexpr std::string_view kMonstersSwitch = "怪物";
inline constexpr std::string_view kItemsSwitch = "物品";
inline constexpr std::string_view kItemArchivesHeading = "物品图库";
inline constexpr std::string_view kSubjectSwitchTip =
    "怪物：怪物图库与怪物表；物品：物品图库（背包、地面、身上）与物品表";
inline constexpr std::string_view kOpenItemTableButton = "打开物品表…";
inline constexpr std::string_view kChooseItemTableTitle = "选择服务器的物品表";
inline constexpr std::string_view kStdModeColumn = "类型";
inline constexpr std::string_view kLooksColumn = "外观";
inline constexpr std::string_view kItemFilterPlaceholder = "名称的一部分，或 # 加外观";
inline constexpr std::string_view kItemsMissingOnlyButton = "只看没有图片的物品";
inline constexpr std::string_view kSetLooksButton = "设为此物品的外观";
inline constexpr std::string_view kOpenItemTableTip =
    "打开服务器的物品表：Paradox 的 StdItems.DB，或含 StdItems 表的 SQLite 数据库";
inline constexpr std::string_view kSetLooksTip =
    "把所选物品的外观（Looks）改为所选图片的序号（先确认，并先备份整个物品表）";
inline constexpr std::string_view kNoItemUsesPicture = "没有物品使用此图片";
inline constexpr std::string_view kItemsOfPicturePrefix = "使用此图片的物品：";
// Over the picture's index in the item view, and why a picture of another archive has none.
inline constexpr std::string_view kLooksCaption = "物品外观（Looks）";
inline constexpr std::string_view kNoLooksReason = "这不是物品图库中的图片";
inline constexpr std::string_view kItemTableFileKind = "物品表";  // in the file dialog's list
inline constexpr std::string_view kItemReloadQuestion = "现在重新读取物品表吗？";
inline constexpr std::string_view kNoItemTableHint =
    "打开服务器的物品表（Paradox 的 StdItems.DB，或 SQLite 数据库），或将它拖到此窗口";

// "背包", "地面", "身上": the three item archives as the game shows them.
std::string_view ItemArchiveLabel(ItemArchive archive);

// What one archive holds at an item's Looks: "有图片", "没有 StateItem 图库", "超出图库范围"
// (beyond its slots), "空位置", "图片已损坏".
std::string ItemPictureText(ItemArchive archive, SlotFact fact);

// The Looks column: "123", "NULL", or the unreadable value "12.5（不是整数）".
std::string ItemLooksText(const ItemRow& row);

// The line under a picture: "背包：有图片　地面：空位置　身上：没有 StateItem 图库".
std::string ItemPicturesLine(const ItemPictures& pictures);

// The status line when an item is chosen: its Looks and what the three archives hold there
// ("外观 25　背包：有图片　地面：空位置　身上：超出图库范围"), or that its Looks is NULL.
std::string ChosenItemStatus(const ItemRow& row);

// The list of items that use a picture, or that none does.
std::string ItemsOfPictureText(const std::vector<std::string>& names);

// The confirmation of a Looks change.
std::string ConfirmLooksText(const LooksChangeProposal& proposal);

// Beside the old and the new Looks' pictures in the confirmation: "原外观 25", "新外观 5".
std::string OldLooksLabel(std::int64_t looks);
std::string NewLooksLabel(std::int64_t looks);

// Why "设为此物品的外观" is not offered.
std::string NoLooksProposalText(NoLooksProposal reason);

}  // namespace pelorin::browser::texts
