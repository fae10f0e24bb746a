// The command line that opens the maker's website in the web browser.
#pragma once

#include <string>
#include <string_view>

namespace pelorin {

// The kinds of desktop the program knows how to hand a web address to.
enum class Desktop {
  Windows,      // the Windows shell, explorer.exe, passes the address to the default browser
  MacOs,        // open(1)
  Freedesktop,  // xdg-open(1), on Linux and the BSDs
};

Desktop ThisDesktop();

// The program that hands an address to the default web browser on that desktop.
std::string_view AddressOpener(Desktop desktop);

// The opener, one blank and the address.
std::string WebsiteCommandLineFor(Desktop desktop, std::string_view address);

// The website command line of this build, made once from the maker's website address.
std::string_view WebsiteCommandLine();

}  // namespace pelorin
