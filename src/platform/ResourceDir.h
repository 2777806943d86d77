#pragma once
#include <QString>

namespace platform {

// The folder that holds the shipped sounds, pictures and text tables: beside
// the executable, named after the executable's file name (without ".exe")
// followed by " Resources"; when that folder does not exist, "Resources" beside
// the executable. Returns the first candidate's path when neither exists, so a
// message can name where the files were looked for.
QString ResourceDirFor(const QString &executablePath);

// The same for the running program.
QString ResourceDir();

} // namespace platform
