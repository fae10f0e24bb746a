// Work a widget needs only once it is on screen, done just after its first paint rather than
// while the window is built, so that the window's first frame does not wait for it.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>

namespace pelorin::browser::qt {

// Runs `work` once, on the event loop, after `widget` was first painted.
void AfterFirstPaint(QWidget* widget, std::function<void()> work);

// The line edit's clear button, which the style looks up in the icon themes (slow on a system
// without them): an empty line edit does not show it, so it comes after the first paint.
void EnableClearButtonAfterFirstPaint(QLineEdit* edit);

}  // namespace pelorin::browser::qt
