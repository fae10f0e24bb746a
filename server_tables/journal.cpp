/*
 * Reads and writes the journal's tab-separated text. FormatLine turns a FieldChange and its mark
 * into one line, Parse turns a journal's complete lines back into changes with their marks, and
 * WithChangeLine rewrites one change line while copying notes and other lines as they were. Free
 * text is backslash-escaped on the way out and unescaped on the way in, so a name never adds a tab
 * or line end to a line. Parse and WithChangeLine both ignore text after the last line end and
 * count change lines the same way, so an index from Parse picks the same line in WithChangeLine.
 * UtcTime and BackupName build the time column and backup file names.
 */
#include "server_tables/journal.h"

#include <cstdio>

#include "archive/path_text.h"

namespace pelorin::server_tables::journal {
namespace {

// Only backslash, tab, line feed and carriage return are replaced, the characters that would start
// an escape or end a column or line; "a<tab>b" becomes a, backslash, t, b.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Reverses Escape; `line` is the 1-based journal line, used only in error text. A backslash at the
// end of the text or before any other character throws rather than being kept.
std::string Unescape(std::string_view text, std::size_t line) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) throw JournalError("line " + std::to_string(line) + ": a lone '\\'");
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        throw JournalError("line " + std::to_string(line) + ": an unknown escape");
    }
  }
  return out;
}

// NULL is written as an empty column, which ParseNumber reads back as nullopt when allow_empty is
// set.
std::string CodeText(const std::optional<std::int64_t>& code) {
  return code ? std::to_string(*code) : std::string();
}

// Accepts an optional '-' and 1 to 18 decimal digits; 18 digits stay below 10^18, so value * 10 +
// digit cannot overflow int64. "-42" gives -42; "", "-" and "+5" throw, except that an empty text
// gives nullopt when allow_empty is set.
std::optional<std::int64_t> ParseNumber(std::string_view text, std::size_t line, bool allow_empty,
                                        const char* what) {
  if (text.empty() && allow_empty) return std::nullopt;
  bool negative = !text.empty() && text[0] == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty() || digits.size() > 18) {
    throw JournalError("line " + std::to_string(line) + ": " + what + " is not a number");
  }
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') {
      throw JournalError("line " + std::to_string(line) + ": " + what + " is not a number");
    }
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// Keeps empty parts: "a<tab><tab>b" gives "a", "", "b", and an empty text gives one empty part, so
// an empty code column is still counted.
std::vector<std::string_view> Split(std::string_view line, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    parts.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Lets lines ended with CR LF read like lines ended with LF alone.
std::string_view WithoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Blank lines and '#' notes are neither parsed nor counted as changes, here and in WithChangeLine.
bool IsChangeLine(std::string_view line) { return !line.empty() && line[0] != '#'; }

}  // namespace

// The heading is a '#' note line, so Parse skips it.
std::string Heading(const std::filesystem::path& table) {
  return "# Changes Pelorin made to " + archive::PathText(table.filename()) +
         ", oldest first: time (UTC), position, name, old code, new code, backup, and the "
         "table and field when they are not Monster and Appr\n";
}

std::string FormatLine(const FieldChange& change, Mark mark) {
  std::string line = change.time + "\t" + std::to_string(change.position) + "\t" +
                     Escape(change.name) + "\t" + CodeText(change.old_code) + "\t" +
                     CodeText(change.new_code) + "\t" +
                     Escape(archive::PathText(change.backup.filename()));
  // Monster changes leave out the table and field columns and keep the six-column form.
  if (change.subject != TableSubject::Monsters) {
    line += '\t';
    line += TableName(change.subject);
    line += '\t';
    line += ValueFieldName(change.subject);
  }
  // A mark is always the last column, which is where Parse looks for it.
  switch (mark) {
    case Mark::None:
      break;
    case Mark::Pending:
      line += "\tpending";
      break;
    case Mark::Undoing:
      line += "\tundoing";
      break;
  }
  return line + "\n";
}

std::string_view CompleteLines(std::string_view text) {
  const std::size_t last = text.rfind('\n');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::vector<Line> Parse(std::string_view text, const std::filesystem::path& folder) {
  std::vector<Line> changes;
  std::size_t number = 0;
  text = CompleteLines(text);
  if (text.empty()) return changes;
  // Dropping the final line end keeps Split from yielding an empty part after it; `number` counts
  // every line, notes included, so errors name the line as a text editor shows it.
  text.remove_suffix(1);  // the last line's end, after which nothing follows
  for (std::string_view raw : Split(text, '\n')) {
    ++number;
    const std::string_view line = WithoutCarriageReturn(raw);
    if (!IsChangeLine(line)) continue;
    const std::vector<std::string_view> parts = Split(line, '\t');
    if (parts.size() < 6 || parts.size() > 9) {
      throw JournalError("line " + std::to_string(number) + ": " + std::to_string(parts.size()) +
                         " columns, not 6 to 9");
    }
    // 6 or 7 columns (with a mark): a monster change; 8 or 9: the table and field follow the
    // backup.
    FieldChange change;
    const bool named = parts.size() >= 8;
    if (named) {
      const auto subject = SubjectNamed(parts[6], parts[7]);
      if (!subject) {
        throw JournalError("line " + std::to_string(number) + ": an unknown table and field");
      }
      change.subject = *subject;
    }
    Mark mark = Mark::None;
    // The mark column exists exactly when there is one column beyond the fixed ones: 7 without
    // table and field, 9 with them.
    if (parts.size() == (named ? 9u : 7u)) {
      if (parts.back() == "pending") {
        mark = Mark::Pending;
      } else if (parts.back() == "undoing") {
        mark = Mark::Undoing;
      } else {
        throw JournalError("line " + std::to_string(number) + ": an unknown mark");
      }
    }
    change.time = std::string(parts[0]);
    // With allow_empty false ParseNumber either returns a value or throws, so the dereference
    // always has one.
    change.position = *ParseNumber(parts[1], number, false, "the position");
    change.name = Unescape(parts[2], number);
    change.old_code = ParseNumber(parts[3], number, true, "the old code");
    change.new_code = ParseNumber(parts[4], number, true, "the new code");
    const std::string backup = Unescape(parts[5], number);
    // The unescaped bytes are UTF-8, so they go through u8string to be read as UTF-8 rather than
    // in the narrow native encoding; only a file name is stored, and it is placed in `folder`.
    change.backup = folder / std::filesystem::path(std::u8string(
                                 reinterpret_cast<const char8_t*>(backup.data()), backup.size()));
    changes.push_back({std::move(change), mark});
  }
  return changes;
}

// Walks the complete lines, each kept with its own end, and swaps the `index`-th change line,
// counted as Parse counts them, for `replacement`; an empty replacement drops it. Notes and blank
// lines are copied unchanged, and a cut-short tail is not copied.
std::string WithChangeLine(std::string_view text, std::size_t index, std::string_view replacement) {
  text = CompleteLines(text);
  std::string out;
  std::size_t seen = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(start, end - start);
    const bool change = IsChangeLine(
        WithoutCarriageReturn(line.ends_with('\n') ? line.substr(0, line.size() - 1) : line));
    out += change && seen == index ? replacement : line;
    if (change) ++seen;
    start = end;
  }
  return out;
}

// tm_year counts from 1900 and tm_mon from 0, hence the adjustments.
std::string UtcTime(const std::tm& utc) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

// Attempt 1 gets no suffix; attempt 2 and later add "-N" before ".bak", so backups taken within
// the same second get distinct names.
std::string BackupName(const std::filesystem::path& table, const std::tm& local, int attempt) {
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string name = archive::PathText(table.filename()) + "." + stamp;
  if (attempt > 1) {
    name += '-';
    name += std::to_string(attempt);
  }
  return name + ".bak";
}

}  // namespace pelorin::server_tables::journal
