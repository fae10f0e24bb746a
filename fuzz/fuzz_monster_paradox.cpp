// Any bytes as a Paradox monster table: reading either succeeds or throws FormatError; a table
// that reads has every record inside the file, after the header, none overlapping another, as
// many as the header states, every code field decodes and encodes back to its bytes, and the
// names converted together come out as each converted alone.
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server_tables/name_text.h"
#include "server_tables/paradox_format.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace paradox = pelorin::server_tables::paradox;
  const std::span<const std::uint8_t> bytes(data, size);
  paradox::Layout layout;
  try {
    layout = paradox::ReadLayout(bytes);
  } catch (const paradox::FormatError&) {
    return 0;
  }
  Check(layout.records.size() == layout.record_count);
  const paradox::Field& name = layout.fields.at(layout.name_field);
  const paradox::Field& code = layout.fields.at(layout.code_field);
  Check(name.type == paradox::kAlpha);
  Check(code.type == paradox::kShort || code.type == paradox::kLong);
  std::set<std::size_t> starts;
  std::vector<std::string_view> names;
  for (std::size_t start : layout.records) {
    Check(start >= layout.header_size && start + layout.record_size <= size);
    Check(starts.insert(start).second);
    const auto field = bytes.subspan(start + code.offset, code.size);
    const auto value = paradox::DecodeInteger(field);
    const auto again = paradox::EncodeInteger(value, code.size);
    Check(std::equal(again.begin(), again.end(), field.begin(), field.end()));
    if (value) Check(*value >= -(std::int64_t{1} << (8 * code.size - 1)));
    names.push_back(paradox::AlphaText(bytes.subspan(start + name.offset, name.size)));
  }
  // The table's names converted at once come out as each converted alone.
  const std::vector<std::string> together = pelorin::server_tables::GbkNamesToUtf8(names);
  Check(together.size() == names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    Check(together[i] == pelorin::GbkToUtf8(names[i]));
  }
  // Records never overlap: sorted starts lie a record apart at least.
  std::size_t previous_end = 0;
  for (std::size_t start : starts) {
    Check(start >= previous_end);
    previous_end = start + layout.record_size;
  }
  return 0;
}
