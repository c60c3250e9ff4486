// SPDX-License-Identifier: MIT
//
// The application title: the executable's name as the windows' captions and the error box show it.
#pragma once

#include <QString>

namespace halorin::toolkit {

// The title built from an executable's path: its file name without directory and without
// anything from the first '.' on, every character after the first lowercased.
// "C:/Tools/MyCalc.Tool.exe" -> "Mycalc".
QString applicationTitleFromPath(const QString &path);

// The application title of the running program.
QString applicationTitle();

} // namespace halorin::toolkit
