#pragma once

// The details panel: a small floating window, titled "✓", docked beside the
// main window, that shows what the POP3 session is doing (the account of the
// open session, the run's status, the number of unwanted messages, and for
// every answer the message number asked for and received with a green "="
// or a red "≠"). It holds two settings the runs read: "Ne pas supprimer
// message si ID ≠" and the extra pause between server operations.
//
// One exists from its first use (when the preferences are read) to the quit;
// the main window's "✓" toggle shows and hides it. It has no close box and
// closes only once the orderly quit has begun. Its docking is
// Panneaux::RePosDetails.

#include "pop3/DockSocket.h"

#include <QWidget>

class MembresFenetre;
class StaticText;
class TextField;
class QCheckBox;
class QSlider;

class WinDetails : public QWidget
{
    Q_OBJECT
public:
    // The panel, created hidden on first use with the main window (when there
    // is one) as its parent.
    static WinDetails *Instance();
    static bool Exists();
    ~WinDetails() override;

    MembresFenetre &Membres() { return *m_membres; }

    StaticText *StaticTextIDenv() const { return m_StaticTextIDenv; }
    TextField *EditFieldCpte() const { return m_EditFieldCpte; }
    StaticText *StaticTextIDrecu() const { return m_StaticTextIDrecu; }
    TextField *EditFieldIDenv() const { return m_EditFieldIDenv; }
    TextField *EditFieldIDrecu() const { return m_EditFieldIDrecu; }
    StaticText *StaticTextCpte() const { return m_StaticTextCpte; }
    StaticText *StaticTextTest() const { return m_StaticTextTest; }
    QCheckBox *CheckBoxPasSupp() const { return m_CheckBoxPasSupp; }
    StaticText *StaticTextFin() const { return m_StaticTextFin; }
    StaticText *StaticTextNbSpam() const { return m_StaticTextNbSpam; }
    QSlider *SliderPause() const { return m_SliderPause; }
    StaticText *StaticTextPause() const { return m_StaticTextPause; }

    // Shows both numbers and sets the sign (a green "=" when they are equal
    // as numbers, a red "≠" otherwise; unchanged when either is empty), then
    // redraws at once.
    void AffIDs(const QString &envoye, const QString &recu);
    // The sign at the end of a run: green "=" or red "≠".
    void AffTest(bool egal);
    // The run's status and the unwanted count, kept whole.
    void AffFin(const QString &fin);
    void AffNbSpam(const QString &nbSpam);
    // The help-tag switch of this window (two empty texts: every tag follows
    // the option; a control's name: that control's tag).
    void AffMasqHelpTag(const QString &name, const QString &tag);
    // Docking (Panneaux::RePosDetails) to the main window.
    void RePosFenetr(bool SuivreMain, bool PosDefaut);
    // The docking state, kept for the whole run.
    static MemoireDock &Memoire();

    // Handlers.
    void CheckBoxPasSupp_Action();
    void SliderPause_ValueChanged();
    void Event_Open();
    void Event_Moved();
    void Event_Activate();

protected:
    void closeEvent(QCloseEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    explicit WinDetails(QWidget *parent);

    MembresFenetre *m_membres = nullptr;
    bool m_placement = false; // the panel is being placed by RePosFenetr
    StaticText *m_StaticTextIDenv = nullptr;
    TextField *m_EditFieldCpte = nullptr;
    StaticText *m_StaticTextIDrecu = nullptr;
    TextField *m_EditFieldIDenv = nullptr;
    TextField *m_EditFieldIDrecu = nullptr;
    StaticText *m_StaticTextCpte = nullptr;
    StaticText *m_StaticTextTest = nullptr;
    QCheckBox *m_CheckBoxPasSupp = nullptr;
    StaticText *m_StaticTextFin = nullptr;
    StaticText *m_StaticTextNbSpam = nullptr;
    QSlider *m_SliderPause = nullptr;
    StaticText *m_StaticTextPause = nullptr;
};
