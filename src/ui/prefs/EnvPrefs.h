#pragma once

// What the preferences window reads and changes outside itself: the account
// table, the main window's place and options, the other windows it switches
// or whose frames it notes, the preferences file and folder. The program
// gives EnvPrefsProgramme (over the main window); tests give their own.

#include "core/FicheCpte.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class EnvPrefs
{
public:
    virtual ~EnvPrefs() = default;

    // The account table, edited in place.
    virtual QList<FicheCpte> &Comptes() = 0;
    // Accounts were removed, reset, reordered or renamed (see
    // TableComptes::ComptesChanges): the message list follows.
    virtual void ComptesRenumerotes(const QList<int> & /*ancienVersNouveau*/) {}

    // The main window's content frame and the main screen's width.
    virtual QRect CadreMain() const = 0;
    virtual int LargeurEcran() const = 0;
    virtual bool MainVisible() const = 0;
    virtual void MontrerMain() = 0;

    // The main window's options: the default sort column and direction of
    // the message list, the sound volume.
    virtual qint16 LBmessSortCol() const = 0;
    virtual qint16 LBmessSortDir() const = 0;
    virtual qint16 VolSon() const = 0;
    virtual void SetOptionsMain(qint16 sortCol, qint16 sortDir, qint16 volSon) = 0;
    // The volume of the sounds "Bop", "RadioBeep_t" and "Msg".
    virtual void VolumeSons(qint16 /*volSon*/) {}

    // After the help-tag option changed: the main window's and the details
    // panel's help tags, and the history window's when it is shown.
    virtual void AffMasqHelpTags() {}
    // The count-window toggle is pressed in.
    virtual bool CpteMessAffiche() const { return false; }
    // App.AffCpteMess.
    virtual void AffCpteMess(bool /*globale*/, bool /*show*/, bool /*refresh*/) {}
    // App.MemParamSauv as it stands now.
    virtual QStringList TextesMemParamSauv() const = 0;
    // App.PrefsSauver.
    virtual void PrefsSauver() = 0;
    // The Retrieve button idle, with its menu of accounts.
    virtual void InitBevButtRel() {}

    // The program's folder and the system's preferences folder (empty when
    // there is none), and the move or copy of the preferences folder.
    virtual QString DossierProgramme() const = 0;
    virtual QString DossierSysteme() const = 0;
    virtual void DeplDossPref(const QString & /*srcParent*/, const QString & /*srcNom*/,
                              const QString & /*dstParent*/, const QString & /*dstNom*/)
    {
    }
};
