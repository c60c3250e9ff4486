// SPDX-License-Identifier: MIT
//
// Event handlers run guarded: an error they raise is reported in the error box, never left to
// unwind through Qt's frames.
#pragma once

#include "ui/toolkit/message_box.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

class QAbstractButton;

namespace halorin::toolkit {

// Runs f, reporting an exception it raises through showException. Returns whether f ran to its
// end.
template<class F> bool runGuarded(F &&f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception &error) {
        showException(error);
    } catch (...) {
        showException(std::runtime_error("Unknown error"));
    }
    return false;
}

// Binds a button's click to handler, which runs guarded as every event handler does.
void onClick(QAbstractButton *button, std::function<void()> handler);

} // namespace halorin::toolkit
