#pragma once

#include "platform/Sound.h"

#include <QIcon>
#include <QString>

#include <functional>

// The sounds, pictures and text tables shipped beside the program, read at
// run time from the resource folder. Each accessor reads its file on first use
// and hands out the same object for the rest of the run. A sound or text is
// tried once; a picture that failed is tried again at its next use.
//
// A file that is missing or unreadable gives none (or an empty text), and its
// caller plays or draws nothing; one message naming it goes to stderr (or to
// the reporter a test installs). Never a box, never a crash.
namespace Ressources {

// Where the files are read from; by default the running program's resource folder.
void SetFolder(const QString &folder);
QString Folder();

// Receives one message per file that could not be loaded, in place of
// stderr (tests).
void SetProblemReporter(std::function<void(const QString &)> reporter);

// Forgets every cached object (for tests that swap files in and out).
void ResetCache();

platform::Sound *Bop();
platform::Sound *Msg();
platform::Sound *RadioBeep_t();
platform::Sound *TuutTuut();
platform::Sound *Whit();
platform::Sound *Zoum();
platform::Sound *Mail_Sent_t();

// Null when the plain file could not be loaded.
const QIcon *IconApp_128();
const QIcon *ImgConnect();
const QIcon *PtitPointRouge();
const QIcon *PtitPointGris();
const QIcon *PtitPointVert();
// The authors' logo the about window paints (148 x 22).
const QIcon *DevLogo();

QString Z_ListeCodeUTF8();
QString Z_Tab_Dec_Hor();
QString Z_hexa_to_utf8();
QString Z_octal_Escaped_To_text();

} // namespace Ressources
