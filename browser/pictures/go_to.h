// The "go to" box: a picture index ("123") or an appearance code ("#176").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "archive/code_table.h"

namespace pelorin::browser {

struct GoToIndex {
  std::int64_t index = 0;
  friend bool operator==(const GoToIndex&, const GoToIndex&) = default;
};
struct GoToCode {
  int code = 0;
  friend bool operator==(const GoToCode&, const GoToCode&) = default;
};

enum class GoToProblem {
  Empty,              // nothing typed
  NotANumber,         // not digits, or "#" and not digits
  TooLarge,           // more digits than any index or code can have
  CodeOutOfRange,     // a code of 1000 or more
  CodeWithoutBlock,   // the table gives the code no block
  NoArchive,          // an index, but no archive is open
  ArchiveNotFound,    // the code's archive is not in the folder (or cannot be read)
  IndexOutOfRange,    // past the archive's last slot
  CodeBeyondArchive,  // the code's first picture lies past its archive's last slot
};

using GoToRequest = std::variant<GoToIndex, GoToCode, GoToProblem>;

// Blanks around the text are ignored; "#" and the full-width "＃" both mark a code; full-width
// digits count as digits.
GoToRequest ParseGoTo(std::string_view utf8_text);

// Where a request leads.
struct GoToPlace {
  int archive = 0;  // N of MonN
  std::int64_t index = 0;
  friend bool operator==(const GoToPlace&, const GoToPlace&) = default;
};

// An index stays in the open archive (`current_archive`, none when none is open) and must be
// below its `current_slot_count`; a code leads to the first picture of its block in the archive
// the table names. Whether that archive exists is the caller's question.
std::variant<GoToPlace, GoToProblem> ResolveGoTo(const GoToRequest& request,
                                                 const archive::CodeTable& table,
                                                 std::optional<int> current_archive,
                                                 std::int64_t current_slot_count);

// A go-to that cannot be done, with what the user needs to know of it: the code typed, and the
// archive and picture the code needs and how many slots that archive has (when they are known).
struct GoToFailure {
  GoToProblem problem = GoToProblem::Empty;
  std::optional<int> code{};
  int archive = 0;  // N of MonN; 0 when the request names none
  std::int64_t index = 0;
  std::int64_t slot_count = 0;
  friend bool operator==(const GoToFailure&, const GoToFailure&) = default;
};

// Whether the place a request resolved to can be shown: its archive must be there and readable
// (`archive_slots` holds its slot count then) and hold the picture. None when it can be.
std::optional<GoToFailure> CheckGoToPlace(const GoToRequest& request, const GoToPlace& place,
                                          std::optional<std::int64_t> archive_slots);

}  // namespace pelorin::browser
