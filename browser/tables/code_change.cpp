/*
 * Builds the code change for the selected monster and picture, or names why none is offered, and
 * turns a proposal into the write request.
 */
#include "browser/tables/code_change.h"

namespace pelorin::browser {

std::variant<CodeChangeProposal, NoProposal> ProposeCodeChange(const MonsterRow* monster,
                                                               std::optional<PicturePlace> picture,
                                                               const archive::CodeTable& table,
                                                               const std::string& table_name,
                                                               std::int64_t highest_code) {
  // The checks run in order, so the first one that fails is the reason given: no monster comes
  // before an unreadable code, which comes before no picture.
  if (monster == nullptr) return NoProposal::NoMonster;
  if (monster->unreadable_code) return NoProposal::CodeUnreadable;
  if (!picture) return NoProposal::NoPicture;
  const std::optional<archive::CodeOfPicture> code =
      table.Reverse(picture->archive, picture->index);
  if (!code) return NoProposal::PictureWithoutCode;
  // The proposal shows the first picture of the code's block, not the selected one.
  const std::optional<PicturePlace> first = PlaceOfCode(table, code->code);
  if (!first) return NoProposal::PictureWithoutCode;
  if (code->code > highest_code) return NoProposal::CodeDoesNotFit;
  if (monster->code == code->code) return NoProposal::SameCode;
  CodeChangeProposal proposal;
  proposal.position = monster->position;
  proposal.name = monster->name;
  proposal.old_code = monster->code;
  proposal.new_code = code->code;
  proposal.table_name = table_name;
  proposal.old_picture = monster->picture;
  proposal.old_look = monster->look;
  proposal.new_picture = *first;
  return proposal;
}

server_tables::SetValueRequest RequestOf(const CodeChangeProposal& proposal) {
  server_tables::SetValueRequest request;
  // The request carries only the position, the new code and the name, so the write can refuse a
  // record renamed since it was shown.
  request.position = proposal.position;
  request.code = proposal.new_code;
  request.expected_name = proposal.name;
  return request;
}

}  // namespace pelorin::browser
