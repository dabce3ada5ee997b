// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work handed on so that the caller goes on meanwhile: to a thread of Qt's
// pool (background.cpp), or, in the browser, whose page gives the program
// one thread, done at once on the caller's (background_web.cpp).

#include <functional>

namespace platform {

// Runs `work`, which must not throw. Cannot fail.
void runInBackground(std::function<void()> work);

} // namespace platform
