// A line edit's clear button, which the style looks up in the icon themes (tens of
// milliseconds on a system without them). An empty box shows no clear button, so it is set up
// when the box is first used, not while the window is built.
#pragma once

#include <QLineEdit>

namespace pelorin::browser::qt {

// Enables the clear button the first time the box takes the focus or is given text.
void EnableClearButtonOnFirstUse(QLineEdit* edit);

}  // namespace pelorin::browser::qt
