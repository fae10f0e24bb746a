/*
 * Builds every Chinese sentence the monster and item lists show: counts over a filtered list, the
 * code column and its tooltips, the change and undo confirmations, status lines, and one sentence
 * for each refusal of the server table library. Each function joins fixed UTF-8 pieces with facts
 * taken from a MonsterRow, a CodeChangeProposal, a FieldChange or a Refusal, and none of them
 * keeps state. The table's subject picks, through WordsOf, the words that name the table and its
 * value field, so the same function serves both monsters and items. The library's own English
 * message stays apart and reaches the user only through RefusalDetails.
 */
#include "browser/tables/monster_texts.h"

#include "browser/state/path_text.h"

namespace pelorin::browser::texts {
namespace {

using server_tables::RefusalKind;

// Closes most refusal sentences, after a full-width comma, to tell the user the table was left as
// it was.
constexpr std::string_view kNothingWritten = "未写入任何内容";

// Only the file name is shown, never its folder; PathToUtf8 gives the UTF-8 bytes that the
// concatenated texts need.
std::string FileName(const std::filesystem::path& file) { return PathToUtf8(file.filename()); }

// "「鸡」（第 7 条）"
std::string Monster(std::string_view name, std::int64_t position) {
  // The position is printed exactly as given, with no offset added.
  return "「" + std::string(name) + "」（第 " + std::to_string(position) + " 条）";
}

using server_tables::TableSubject;

// The words that differ between the monster table and the item table.
struct SubjectWords {
  std::string_view table;  // "怪物表"
  std::string_view value;  // "外观代码"
};

// Any subject other than Items falls back to the monster words.
SubjectWords WordsOf(TableSubject subject) {
  if (subject == TableSubject::Items) return {"物品表", "外观"};
  return {"怪物表", "外观代码"};
}

std::string Table(const std::filesystem::path& file,
                  TableSubject subject = TableSubject::Monsters) {
  // The subject defaults to Monsters, so a caller that omits it gets the monster table's words,
  // e.g. "怪物表 Monster.DB".
  return std::string(WordsOf(subject).table) + " " + FileName(file);
}

// A value of the table's field: a whole number, or "NULL".
std::string ValueText(std::optional<std::int64_t> value) {
  // An empty optional becomes kNullCode, the same text the code column shows; a zero stays "0".
  return value ? std::to_string(*value) : std::string(kNullCode);
}

}  // namespace

std::string ShownCountText(std::size_t shown, std::size_t total, std::string_view noun) {
  // The "nothing matches" sentence appears only when the table has rows and none pass the filter;
  // an empty table still reads "显示 0 / 0".
  if (shown == 0 && total > 0) {
    return "没有符合筛选条件的" + std::string(noun) + "（共 " + std::to_string(total) + " 个）";
  }
  return "显示 " + std::to_string(shown) + " / " + std::to_string(total);
}

std::string JoinNames(const std::vector<std::string>& names, std::size_t most) {
  std::string joined;
  // Clamps to `most`; with `most` 0 no names are joined and only the count suffix is added.
  const std::size_t shown = names.size() > most ? most : names.size();
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) joined += "、";
    joined += names[i];
  }
  // The count is of all names, not of the hidden ones: 12 names with `most` 10 give ten names
  // followed by "等 12 个".
  if (shown < names.size()) joined += " 等 " + std::to_string(names.size()) + " 个";
  return joined;
}

std::string MonsterCodeText(std::optional<std::int64_t> code) {
  return code ? std::to_string(*code) : std::string(kNullCode);
}

std::string MonsterCodeColumnText(const MonsterRow& row) {
  // A raw text that is no integer takes precedence over `code`, so the column shows that text
  // rather than NULL.
  if (row.unreadable_code) return *row.unreadable_code + "（不是整数）";
  return MonsterCodeText(row.code);
}

std::string SharedCodeText(std::int64_t code, int others) {
  return "另有 " + std::to_string(others) + " 个怪物使用代码 " + std::to_string(code);
}

std::string PlaceText(PicturePlace place) {
  return "Mon" + std::to_string(place.archive) + " 序号 " + std::to_string(place.index);
}

std::string CodeLookText(const MonsterRow& row) {
  std::string reason;
  // Built before the switch because four cases share them; without a picture both stay empty and
  // those sentences start with no place.
  const std::string place = row.picture ? PlaceText(*row.picture) : std::string();
  const std::string archive = row.picture ? "Mon" + std::to_string(row.picture->archive) : "";
  switch (row.look) {
    case CodeLook::Shown:
      // A code that shows its picture gets neither a reason nor the kPictureMissing prefix.
      return "";
    case CodeLook::NoCode:
      reason = row.unreadable_code ? "外观代码 " + *row.unreadable_code + " 不是整数"
                                   : std::string("外观代码为 NULL");
      break;
    case CodeLook::NoBlock:
      reason = "当前代码表中代码 " + MonsterCodeText(row.code) + " 没有对应的图片";
      break;
    case CodeLook::NoArchive:
      reason = archive + " 不在 Data 文件夹中，或无法读取";
      break;
    case CodeLook::BeyondSlots:
      reason = place + " 超出了图库的范围";
      break;
    case CodeLook::EmptySlot:
      reason = place + " 是空位置";
      break;
    case CodeLook::Damaged:
      reason = place + " 已损坏";
      break;
  }
  // Every missing case is prefixed with kPictureMissing and a full-width colon.
  return std::string(kPictureMissing) + "：" + reason;
}

std::string ChosenMonsterStatus(const MonsterRow& row) {
  // Past this branch `picture` is dereferenced, and `code` too when the code is shared, so a look
  // that is not missing must come with a picture place.
  if (PictureMissing(row.look)) return CodeLookText(row);
  std::string status = PlaceText(*row.picture);
  // others_with_code counts the other monsters only; a value of 2 gives "另有 2 个怪物使用代码 176".
  if (row.SharesCode()) status += "，" + SharedCodeText(*row.code, row.others_with_code);
  return status;
}

std::string UsersOfPictureText(const std::vector<std::string>& names) {
  if (names.empty()) return std::string(kNoMonsterUsesPicture);
  return std::string(kUsersOfPicturePrefix) + JoinNames(names);
}

std::string ConfirmChangeTitle() { return std::string(kSetCodeButton); }

// The monster, code and code table lines are separated by newlines; old_code may be empty and then
// prints as NULL, and the warning line about another program is appended only when
// open_elsewhere_unseen is set.
std::string ConfirmChangeText(const CodeChangeProposal& proposal) {
  return "怪物：" + proposal.name + "（第 " + std::to_string(proposal.position) + " 条）\n" +
         "外观代码：" + MonsterCodeText(proposal.old_code) + " → " +
         std::to_string(proposal.new_code) + "\n" + "代码表：" + proposal.table_name +
         (proposal.open_elsewhere_unseen
              ? "\n注意：无法得知是否有其他程序（例如正在运行的服务器）打开了此怪物表；"
                "如果服务器正在运行，请先停止服务器再修改"
              : "");
}

std::string OldPictureCaption(const CodeChangeProposal& proposal) {
  // A throwaway MonsterRow lets the old look reuse PlaceText and CodeLookText; only code, picture
  // and look are copied, and the other fields keep their defaults.
  MonsterRow old;
  old.code = proposal.old_code;
  old.picture = proposal.old_picture;
  old.look = proposal.old_look;
  if (!PictureMissing(old.look)) return "原外观：" + PlaceText(*old.picture);
  return "原外观：" + CodeLookText(old);
}

std::string NewPictureCaption(const CodeChangeProposal& proposal) {
  return "新外观：" + PlaceText(proposal.new_picture);
}

std::string NoProposalText(NoProposal reason) {
  switch (reason) {
    case NoProposal::NoMonster:
      return "请先在怪物列表中选择一个怪物";
    case NoProposal::NoPicture:
      return "请先选择一张图片";
    case NoProposal::PictureWithoutCode:
      return "此图片不在代码表的任何代码块内";
    case NoProposal::CodeDoesNotFit:
      return "此图片的外观代码超出了怪物表代码字段的范围";
    case NoProposal::SameCode:
      return "此怪物已经使用这个外观";
    case NoProposal::CodeUnreadable:
      return "此怪物的外观代码不是整数，请先用数据库工具修正这一行";
  }
  // Reached only for a value outside the listed enumerators, which gives an empty tooltip.
  return "";
}

namespace {

// What a write cut short left, and what the user does about it.
std::string InterruptedText(const server_tables::Refusal& r, const std::string& table,
                            const SubjectWords& words) {
  const std::string written = "，" + std::string(kNothingWritten);
  const std::string name = FileName(r.file);
  switch (r.leftover) {
    case server_tables::Leftover::TableMissing:
      // Three cases by what was found: no put_back file at all; put_back without a backup, offered
      // as the latest backup to rename; or both, with put_back as the finished new table and the
      // backup as the alternative.
      if (r.put_back.empty()) {
        return table + " 不见了：上一次写入被中断，也没有找到它的备份" + written;
      }
      if (r.backup.empty()) {
        return table + " 不见了：上一次写入被中断，请把最新的备份 " + FileName(r.put_back) +
               " 改名为 " + name + written;
      }
      return table + " 不见了：上一次写入被中断，请把已写好的新表 " + FileName(r.put_back) +
             " 改名为 " + name + "（或放回修改前的备份 " + FileName(r.backup) + "）" + written;
    case server_tables::Leftover::JournalMarked:
      // An empty actual_name means the record is gone; otherwise code_now is set against old_code
      // and the new code, and the journal file is named by appending ".pelorin-journal" to the
      // table's file name.
      return table + " 的上一次写入被中断，而" + Monster(r.expected_name, r.position) +
             (r.actual_name.empty()
                  ? std::string("已不存在")
                  : "的" + std::string(words.value) + "现在是 " + ValueText(r.code_now)) +
             "，既不是原来的 " + ValueText(r.old_code) + " 也不是新的 " + std::to_string(r.code) +
             "：其他程序改动过它；备份 " + FileName(r.backup) +
             " 保存着修改前的表，请检查这条记录，然后在 " + name +
             ".pelorin-journal 中删去最后一行的最后一栏（修改有效）或整行" + written;
    case server_tables::Leftover::HotJournal:
      return table + " 的上一次写入中途停止，留下了 " + FileName(r.put_back) +
             "，只有能写入该表的程序才能把它恢复原样：请让该表及其文件夹可写后重新打开" + written;
    case server_tables::Leftover::Unknown:
      // Unknown leaves the switch for the generic sentence below, as does any unlisted value.
      break;
  }
  return table + " 的上一次写入被中断" + written;
}

// What became of the record of an overwritten change since.
std::string RecordNowText(const server_tables::Refusal& r, const SubjectWords& words) {
  // Checked in order: deleted, renamed, then the same name with a different value.
  if (r.actual_name.empty()) return "已被其他程序删除";
  if (r.actual_name != r.expected_name) return "已被其他程序改名为「" + r.actual_name + "」";
  return "的" + std::string(words.value) + "已被其他程序改为 " + ValueText(r.code_now);
}

}  // namespace

// The table name, the value word and the table word are computed once and shared by every case
// below.
std::string RefusalText(const server_tables::Refusal& r, TableSubject subject) {
  const SubjectWords words = WordsOf(subject);
  const std::string table = Table(r.file, subject);
  const std::string value(words.value);
  const std::string noun(words.table);
  const std::string written = std::string("，") + std::string(kNothingWritten);
  switch (r.kind) {
    case RefusalKind::CannotRead:
      return "无法读取" + table + "，请确认文件存在且可以读取";
    case RefusalKind::UnsupportedKind:
      // This case, JournalDamaged, OtherSubject and NoTable name the bare file instead of Table(),
      // whose words would call the file a table of this subject.
      return FileName(r.file) + " 不是 Paradox 或 SQLite " + noun +
             (r.detail == server_tables::kAccessDatabase ? "（而是 Access 数据库）" : "");
    case RefusalKind::Damaged:
      return table + " 已损坏，无法读取";
    case RefusalKind::NoSuchRecord:
      return table + " 中没有第 " + std::to_string(r.position) + " 条记录" + written;
    case RefusalKind::NameDiffers:
      return table + " 第 " + std::to_string(r.position) + " 条记录现在名为「" + r.actual_name +
             "」而不是「" + r.expected_name + "」" + written + "，请重新读取" + noun;
    case RefusalKind::CodeOutOfRange:
      return value + " " + std::to_string(r.code) + " 不在" + table + " 的" + value + "字段范围（" +
             std::to_string(r.low) + " 到 " + std::to_string(r.high) + "）内" + written;
    case RefusalKind::SameCode:
      return table + " 中" + Monster(r.actual_name, r.position) + "的" + value + "已经是 " +
             std::to_string(r.code) + written;
    case RefusalKind::ReadOnly:
      return table + " 或其所在文件夹是只读的" + written;
    case RefusalKind::Locked:
      // `held` names the file found open, when the refusal carries one.
      return table + " 正被其他程序（例如正在运行的服务器）占用" +
             (r.held.empty() ? std::string() : "（" + FileName(r.held) + " 正被打开）") + written +
             "，请先停止服务器";
    case RefusalKind::IndexOnCode:
      return table + " 在" + value + "字段上有索引" +
             (r.held.empty() ? std::string("（主键包含此字段）") : "（" + FileName(r.held) + "）") +
             "，修改会使索引出错" + written;
    case RefusalKind::ChangedMeanwhile:
      return table + " 在写入时被其他程序修改" + written + "，请重新读取后再试";
    case RefusalKind::WriteFailed:
      return "写入" + table + " 时出错，" + noun + "保持原样";
    case RefusalKind::JournalFailed:
      return "修改已写入" + table + "，但未能记入修改记录，无法用“撤销”恢复这次修改";
    case RefusalKind::NothingToUndo:
      return table + " 没有可以撤销的修改";
    case RefusalKind::JournalDamaged:
      return "修改记录 " + FileName(r.file) + " 已损坏" + written;
    case RefusalKind::Busy:
      // The number comes from kWaitForAnotherWrite.count() and is printed with the word for
      // seconds.
      return "等了 " + std::to_string(server_tables::kWaitForAnotherWrite.count()) +
             " 秒，另一个窗口或命令仍在写入" + table + written + "，请等它结束后再试";
    case RefusalKind::LastChangeOverwritten:
      return table + " 中" + Monster(r.expected_name, r.position) + "的" + value + "上次由 " +
             ValueText(r.old_code) + " 改为 " + std::to_string(r.code) + "，之后" +
             RecordNowText(r, words) + written + "，请重新读取" + noun + "后再决定";
    case RefusalKind::Interrupted:
      return InterruptedText(r, table, words);
    case RefusalKind::OtherSubject:
      return FileName(r.file) +
             (r.found == server_tables::TableSubject::Items ? " 是物品表，不是怪物表"
                                                            : " 是怪物表，不是物品表") +
             written;
    case RefusalKind::UnreadableValue:
      return table + " 第 " + std::to_string(r.position) + " 条记录的值 " + r.detail +
             " 不是整数，不能在这里修改" + written;
    case RefusalKind::NoTable: {
      // Names the subject the refusal wanted (r.wanted), not the `subject` argument; an empty
      // detail means the file holds no tables at all.
      const SubjectWords wanted = WordsOf(r.wanted);
      const std::string needed = r.wanted == TableSubject::Items
                                     ? "StdItems 表，带 Name 与 Looks 字段"
                                     : "Monster 表，带 Name 与 Appr 字段";
      return FileName(r.file) + " 中没有可用的" + std::string(wanted.table) + "（需要 " + needed +
             "）" +
             (r.detail.empty() ? std::string("，其中没有任何表") : "；其中的表：" + r.detail);
    }
  }
  // Fallback for a kind that is not in the switch.
  return table + " 无法使用";
}

std::string RefusalDetails(const server_tables::Refusal& refusal) { return refusal.Message(); }

std::string ChangedOnDiskText(const std::filesystem::path& table, TableSubject subject) {
  return Table(table, subject) + " 在读取之后已被其他程序修改，" + std::string(kNothingWritten) +
         "，请重新读取后再修改";
}

std::string RestoreOverwrittenQuestion(const server_tables::Refusal& r, TableSubject subject) {
  const SubjectWords words = WordsOf(subject);
  // old_value appears twice, as the value before the change and as the value to restore; code_now
  // is what the other program wrote, kept in the backup.
  const std::string old_value = ValueText(r.old_code);
  return Table(r.file, subject) + " 中" + Monster(r.expected_name, r.position) + "的" +
         std::string(words.value) + "上次由 " + old_value + " 改为 " + std::to_string(r.code) +
         "，之后已被别的程序改为 " + ValueText(r.code_now) + "。\n仍要恢复为 " + old_value +
         " 吗？（会先备份整个" + std::string(words.table) + "，其中保留 " + ValueText(r.code_now) +
         "）";
}

std::string WaitingForAnotherWriteText(const std::filesystem::path& table, TableSubject subject) {
  return "另一个窗口或命令正在写入" + Table(table, subject) + "，等待它结束（最多 " +
         std::to_string(server_tables::kWaitForAnotherWrite.count()) + " 秒）…";
}

std::string ReloadedAfterChangeText(const std::filesystem::path& table, TableSubject subject) {
  return Table(table, subject) + " 已被其他程序修改，已重新读取";
}

// Shows the change as it was made, old then new, although undoing goes the other way.
std::string UndoTip(const server_tables::FieldChange& change) {
  return "撤销：" + change.name + " " + ValueText(change.old_code) + " → " +
         ValueText(change.new_code);
}

std::string ConfirmUndoText(const server_tables::FieldChange& change, bool made_here) {
  const SubjectWords words = WordsOf(change.subject);
  // Reversed from UndoTip: new_code goes back to old_code.
  std::string text = "把" + Monster(change.name, change.position) + "的" +
                     std::string(words.value) + "由 " + ValueText(change.new_code) + " 恢复为 " +
                     ValueText(change.old_code) + "？\n撤销前会先备份整个" +
                     std::string(words.table) + "。";
  if (!made_here) text += "\n这次修改不是在此窗口中做的（来自命令行或另一个窗口）。";
  return text;
}

std::string ChangedStatus(const server_tables::FieldChange& change) {
  const SubjectWords words = WordsOf(change.subject);
  return "已将" + Monster(change.name, change.position) + "的" + std::string(words.value) + "由 " +
         ValueText(change.old_code) + " 改为 " + ValueText(change.new_code) + "。备份：" +
         PathToUtf8(change.backup) + "。请在服务器中重新加载" + std::string(words.table);
}

std::string UndoneStatus(const server_tables::FieldChange& change) {
  const SubjectWords words = WordsOf(change.subject);
  // Prints old_code then new_code in the same order as ChangedStatus, so for the undo's own
  // FieldChange it reads from the value before the undo to the restored one.
  return "已撤销：" + Monster(change.name, change.position) + "的" + std::string(words.value) +
         "由 " + ValueText(change.old_code) + " 恢复为 " + ValueText(change.new_code) + "。备份：" +
         PathToUtf8(change.backup) + "。请在服务器中重新加载" + std::string(words.table);
}

std::string TableOpenedStatus(const server_tables::ServerTable& table) {
  // The subject picks the counting word; records.size() counts the records read, and each warning
  // gets a line of its own.
  const bool items = table.subject == TableSubject::Items;
  std::string status = Table(table.file, table.subject) + "：" +
                       std::to_string(table.records.size()) + (items ? " 个物品" : " 个怪物");
  for (const std::string& warning : table.warnings) status += "\n注意：" + warning;
  return status;
}

std::string UnknownOptionText(std::string_view option) {
  return "命令行中的 " + std::string(option) + " 不是本程序的选项，已忽略";
}

std::string SecondPathText(std::string_view opened, std::string_view ignored) {
  return "一次只能打开一个文件夹或图库：已打开 " + std::string(opened) + "，未打开 " +
         std::string(ignored);
}

}  // namespace pelorin::browser::texts
