/*
 * Builds the item list's Simplified Chinese strings from rows, slot facts and proposals.
 * ItemPicturesLine joins one label and one fact text per archive in kItemArchives' order, and the
 * status line and the confirmation both reuse it.
 */
#include "browser/tables/item_texts.h"

#include "browser/tables/monster_texts.h"

namespace pelorin::browser::texts {

std::string_view ItemArchiveLabel(ItemArchive archive) {
  switch (archive) {
    case ItemArchive::Bag:
      return "背包";
    case ItemArchive::Ground:
      return "地面";
    case ItemArchive::Worn:
      return "身上";
  }
  // Fallback for a value outside the enum's three members.
  return "背包";
}

std::string ItemPictureText(ItemArchive archive, SlotFact fact) {
  switch (fact) {
    case SlotFact::Picture:
      return "有图片";
    case SlotFact::NoArchive:
      // Names the archive by its file stem, not by the label the game shows.
      return "没有 " + std::string(ItemArchiveStem(archive)) + " 图库";
    case SlotFact::BeyondSlots:
      return "超出图库范围";
    case SlotFact::Empty:
      return "空位置";
    case SlotFact::Damaged:
      return "图片已损坏";
  }
  return "图片已损坏";
}

std::string ItemLooksText(const ItemRow& row) {
  // Tested before looks, which is none for an unreadable value, so the raw text is shown with its
  // note.
  if (row.unreadable_looks) return *row.unreadable_looks + "（不是整数）";
  return row.looks ? std::to_string(*row.looks) : std::string(kNullCode);
}

std::string ItemPicturesLine(const ItemPictures& pictures) {
  std::string line;
  for (std::size_t i = 0; i < kItemArchives.size(); ++i) {
    // The ideographic space goes only between entries, never at either end.
    if (i > 0) line += "　";
    line += std::string(ItemArchiveLabel(kItemArchives[i])) + "：" +
            ItemPictureText(kItemArchives[i], pictures[i]);
  }
  return line;
}

std::string ChosenItemStatus(const ItemRow& row) {
  // Without a whole-number Looks there are no pictures to list, so the line names the item and
  // gives the NULL or unreadable text.
  if (!row.looks) return "「" + row.name + "」的外观为 " + ItemLooksText(row);
  return "外观 " + std::to_string(*row.looks) + "　" + ItemPicturesLine(row.pictures);
}

std::string ItemsOfPictureText(const std::vector<std::string>& names) {
  if (names.empty()) return std::string(kNoItemUsesPicture);
  return std::string(kItemsOfPicturePrefix) + JoinNames(names);
}

std::string ConfirmLooksText(const LooksChangeProposal& proposal) {
  std::string text =
      "物品：" + proposal.name + "（第 " + std::to_string(proposal.position) +
      " 条）\n外观（Looks）：" +
      (proposal.old_looks ? std::to_string(*proposal.old_looks) : std::string(kNullCode)) + " → " +
      std::to_string(proposal.new_looks);
  // A NULL old Looks has no pictures line of its own; only the arrow line and the new pictures
  // appear.
  if (proposal.old_looks) text += "\n原外观　" + ItemPicturesLine(proposal.old_pictures);
  text += "\n新外观　" + ItemPicturesLine(proposal.new_pictures);
  return text;
}

std::string OldLooksLabel(std::int64_t looks) { return "原外观 " + std::to_string(looks); }

std::string NewLooksLabel(std::int64_t looks) { return "新外观 " + std::to_string(looks); }

std::string NoLooksProposalText(NoLooksProposal reason) {
  switch (reason) {
    case NoLooksProposal::NoItem:
      return "请先在物品列表中选择一个物品";
    case NoLooksProposal::NoPicture:
      return "请先选择一张图片";
    case NoLooksProposal::LooksUnreadable:
      return "此物品的外观不是整数，请先用数据库工具修正这一行";
    case NoLooksProposal::DoesNotFit:
      return "此图片的序号超出了物品表外观字段的范围";
    case NoLooksProposal::SameLooks:
      return "此物品已经使用这张图片";
  }
  // Empty text for a value outside the enum.
  return "";
}

}  // namespace pelorin::browser::texts
