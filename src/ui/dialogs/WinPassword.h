#pragma once

// The start-up password prompt: shown by the end of start-up when a start-up
// password is set, modal to the whole program (320 x 116, a title bar but no
// close box), 30 pixels below the top of the main window and centred over it
// within the main screen. Three tries (ui/dialogs/EssaisMotDePasse.h): the
// right password passes, each of the first two wrong ones beeps and says
// which try comes next, the third erases every account's passwords and the
// start-up password. "Quitter" (or Escape) leaves everything as it was: the
// caller then ends the program without saving. The outcome is read from the
// mark in front of AppPassW (core/ReglesDemarrage.h).

#include "core/FicheCpte.h"
#include "ui/common/FenetreModale.h"
#include "ui/dialogs/EssaisMotDePasse.h"

#include <QList>
#include <QPushButton>
#include <QRect>

class StaticText;
class TextField;

class WinPassword : public FenetreModale
{
    Q_OBJECT
public:
    // Shows the prompt for the stored password `AppPassW` and returns once it
    // has closed. `cadreMain`: the main window's frame (left, top, width,
    // also while it is hidden); `largeurEcran`: the main screen's width.
    static void Montrer(QString &AppPassW, QList<FicheCpte> &comptes, const QRect &cadreMain, int largeurEcran);

    // The prompt built, not yet opened.
    WinPassword(QString &AppPassW, QList<FicheCpte> &comptes, const QRect &cadreMain, int largeurEcran);
    ~WinPassword() override;

    void Layout();
    void CreateControls();

    // --- controls ---
    QPushButton *PushButtOk() const { return m_PushButtOk; }
    QPushButton *PushButtQuit() const { return m_PushButtQuit; }
    StaticText *LabelPass() const { return m_LabelPass; }
    TextField *EditFieldAppPassW() const { return m_EditFieldAppPassW; }
    StaticText *LabBlockUI(int index) const;

    // The number of the current try: 1 to 3.
    qint16 EssNo() const { return m_essais.EssNo(); }

    // --- handlers ---
    void PushButtOk_Action();
    void PushButtQuit_Action();
    void EditFieldAppPassW_TextChange(const QString &texte);

protected:
    void Event_Open() override;

private:
    QString &m_AppPassW;
    QList<FicheCpte> &m_comptes;
    QRect m_cadreMain;
    int m_largeurEcran;
    ReglesDialogues::EssaisMotDePasse m_essais;

    QPushButton *m_PushButtOk = nullptr;
    QPushButton *m_PushButtQuit = nullptr;
    StaticText *m_LabelPass = nullptr;
    TextField *m_EditFieldAppPassW = nullptr;
};
