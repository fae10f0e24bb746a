/*
 * Chooses the desktop from the build's platform macros, names that desktop's address opener, and
 * joins the opener to the maker's website address with one blank.
 */
#include "link/website_command.h"

#include "app/maker_texts.h"
#include "app/platform.h"

namespace pelorin {

Desktop ThisDesktop() {
#if PELORIN_WINDOWS
  return Desktop::Windows;
#elif PELORIN_MACOS
  return Desktop::MacOs;
#else
  return Desktop::Freedesktop;
#endif
}

std::string_view AddressOpener(Desktop desktop) {
  switch (desktop) {
    case Desktop::Windows:
      return "explorer.exe";
    case Desktop::MacOs:
      return "open";
    case Desktop::Freedesktop:
      break;
  }
  return "xdg-open";
}

std::string WebsiteCommandLineFor(Desktop desktop, std::string_view address) {
  std::string commandLine(AddressOpener(desktop));
  commandLine += ' ';
  commandLine += address;
  return commandLine;
}

std::string_view WebsiteCommandLine() {
  // Built on the first call and kept in static storage, so callers may hold the returned view for
  // as long as the program runs.
  static const std::string commandLine = WebsiteCommandLineFor(ThisDesktop(), WebsiteAddress());
  return commandLine;
}

}  // namespace pelorin
