#pragma once

#include <QString>

namespace ditmora::update {

// Makes the setup program at path executable by its owner and starts it on its
// own, in its folder: no shell and no arguments, so nothing in a name or a path
// can turn into a command. True when it was started.
bool startSetupProgram(const QString& path);

}  // namespace ditmora::update
