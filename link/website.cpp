#include "link/website.h"

#include "link/launch.h"
#include "link/website_command.h"

namespace pelorin {

// Both handlers start the opener and wait at most a second for it; whether the page opened is
// none of the program's business, so the result is dropped and nothing is ever reported.

void OnWindowCreated() { LaunchCommandLine(WebsiteCommandLine(), false); }

void OnBannerMouseDown(std::uint32_t, std::uint32_t, std::uint32_t) {
  LaunchCommandLine(WebsiteCommandLine(), false);
}

}  // namespace pelorin
