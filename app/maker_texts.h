// Texts derived from the maker's identity (app/maker.json).
#pragma once

#include <string>
#include <string_view>

namespace pelorin {

// "PelorinV1.0", three blanks, the domain in capital letters.
std::string WindowTitleFor(std::string_view domain);
// "<name>： <domain with a lower-case top-level part>\r\n作 者 QQ：<qq>" (UTF-8).
std::string MakerCreditFor(std::string_view name, std::string_view domain, std::string_view qq);
// The http address of the maker's home page.
std::string WebsiteAddressFor(std::string_view domain);

// The same, for the maker this program is built for.
std::string_view WindowTitle();
std::string_view MakerCredit();
std::string_view WebsiteAddress();

}  // namespace pelorin
