#pragma once

namespace ditmora::app {

// Without HOME, Qt takes the file-system root as the home folder, so the settings
// would land in /.config. When HOME is unset, empty or relative, this sets it to
// the user's home from the password database, as other Linux programs find it;
// when there is none either, HOME stays as it is and UserDataFolder() reports no
// folder. Call before the first path is asked for.
void settleHomeFolder();

}  // namespace ditmora::app
