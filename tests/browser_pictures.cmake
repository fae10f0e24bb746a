# The picture browser's pictures: selection and grid navigation, the thumbnails and their
# workers, the codes and go-to, the viewing tools (play, zoom, background, export), the
# platform rules (scrolling, screen fit).
pelorin_add_gtest(test_browser_selection test_browser_selection.cpp)
pelorin_add_gtest(test_browser_thumbnails test_browser_thumbnails.cpp)
pelorin_add_gtest(test_browser_codes test_browser_codes.cpp)
pelorin_add_gtest(test_browser_view test_browser_view.cpp)
pelorin_add_gtest(test_browser_platform_rules test_browser_platform_rules.cpp)
