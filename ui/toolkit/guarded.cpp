// SPDX-License-Identifier: MIT
#include "ui/toolkit/guarded.h"

#include <QAbstractButton>

namespace halorin::toolkit {

// Connects with the button itself as context, so the stored handler goes when the button is
// destroyed.
void onClick(QAbstractButton *button, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [handler = std::move(handler)] { runGuarded(handler); });
}

} // namespace halorin::toolkit
