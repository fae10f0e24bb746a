/*
 * Derives display strings from the maker constants. Each function ending in For composes one
 * string from its arguments. Each parameterless wrapper computes its string once into a
 * function-local static and returns a view of it, valid for the rest of the run.
 */
#include "app/maker_texts.h"

#include <algorithm>

#include "maker_identity.h"

namespace pelorin {
namespace {

// Only ASCII letters change case, so the bytes of multibyte UTF-8 characters pass through
// unchanged.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string WindowTitleFor(std::string_view domain) {
  std::string title = "PelorinV1.0   ";
  std::transform(domain.begin(), domain.end(), std::back_inserter(title), AsciiUpper);
  return title;
}

std::string MakerCreditFor(std::string_view name, std::string_view domain, std::string_view qq) {
  std::string shownDomain(domain);
  std::size_t topLevel = shownDomain.rfind('.');
  // Only the part after the last dot is lowercased: "Ab.CD" shows as "Ab.cd", and a domain without
  // a dot is lowercased whole.
  topLevel = topLevel == std::string::npos ? 0 : topLevel + 1;
  std::transform(shownDomain.begin() + static_cast<std::ptrdiff_t>(topLevel), shownDomain.end(),
                 shownDomain.begin() + static_cast<std::ptrdiff_t>(topLevel), AsciiLower);
  std::string credit(name);
  credit += "： ";
  credit += shownDomain;
  credit += "\r\n作 者 QQ：";
  credit += qq;
  return credit;
}

std::string WebsiteAddressFor(std::string_view domain) {
  std::string address = "http://";
  std::transform(domain.begin(), domain.end(), std::back_inserter(address), AsciiLower);
  address += '/';
  return address;
}

std::string_view WindowTitle() {
  static const std::string title = WindowTitleFor(maker::kDomain);
  return title;
}

std::string_view MakerCredit() {
  static const std::string credit = MakerCreditFor(maker::kName, maker::kDomain, maker::kQq);
  return credit;
}

std::string_view WebsiteAddress() {
  static const std::string address = WebsiteAddressFor(maker::kDomain);
  return address;
}

}  // namespace pelorin
