#pragma once

#include <QString>

namespace ditmora::files {

// What is wrong with a target before anything is written to it: not a regular
// file (a folder, a pipe, a device), a link to nothing, a folder that does not
// exist or cannot be written. Empty when it may be written.
QString targetProblem(const QString& path);

// The file a save to `path` goes to: a link's target, as saving through a link
// keeps the link.
QString finalPath(const QString& path);

// A path as the messages show it.
QString shownPath(const QString& path);

}  // namespace ditmora::files
