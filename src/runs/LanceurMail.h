#pragma once

// Starting the user's mail program after a purge: an executable file given
// by its absolute path, started detached, or a desktop entry (".desktop"),
// whose command line is started the same way.

#include <QString>
#include <QStringList>

// The folder the mail-program chooser opens in: the desktop entries.
QString DossierApplications();

// The program and arguments of a desktop entry's "Exec" key (field codes
// such as %f or %U dropped, "%%" a percent sign) and its working folder
// ("Path"); false when the entry has no command to run.
bool LireEntreeBureau(const QString &fichier, QString *programme, QStringList *arguments, QString *dossier);

// Starts `chemin` detached from this program; false (with the reason) when
// it is neither an executable file nor a desktop entry with a command, or
// when it could not be started.
bool LancerProgramme(const QString &chemin, QString *erreur);
