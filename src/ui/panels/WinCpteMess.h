#pragma once

// The message-count window, in its two kinds: `WinCpteMessN` (the default,
// floating above the program's windows) and `WinCpteMessG` (floating above
// the windows of all applications). It lists every account with the number
// of messages waiting on its server, starts a retrieval ("Relever"), brings
// the main window back ("Afficher"), and flashes a translucent red rectangle
// over its list as an alert.
//
// Each kind has its own window, created and opened by its first use and
// destroyed when it closes, with its own request slot, timers and flash. The
// main window's "0" toggle is pushed in exactly while one is open. The rules
// are Panneaux's (ui/panels/ReglesPanneaux.h); App.AffCpteMess and
// App.RefreshCpteMess reach the windows through FenetresCpteMessProgramme.

#include "ui/panels/ReglesPanneaux.h"

#include <QWidget>

class MembresFenetre;
class QPushButton;
class QTableWidget;
class QTimer;

class WinCpteMess : public QWidget
{
    Q_OBJECT
public:
    // The window of a kind: created and opened when none is open.
    static WinCpteMess *Instance(bool globale);
    // The open window of a kind, or null.
    static WinCpteMess *Ouverte(bool globale);
    ~WinCpteMess() override;

    bool Globale() const { return m_globale; }
    MembresFenetre &Membres() { return *m_membres; }

    QTableWidget *ListBoxCpteMess() const { return m_ListBoxCpteMess; }
    QPushButton *PushButtRel() const { return m_PushButtRel; }
    QPushButton *PushButtShow() const { return m_PushButtShow; }
    QWidget *RectangleBounce() const { return m_RectangleBounce; }
    QTimer *TimerList() const { return m_TimerList; }
    QTimer *TimerBounceRect() const { return m_TimerBounceRect; }

    // The rows as shown: the count cell and the account's name.
    QList<Panneaux::DemandesCpteMess::Ligne> Lignes() const;

    // App.RefreshCpteMess's ways in: a list request (carried out at the next
    // list tick), the flash state, and the placing of the rectangle over the
    // list with the flash timer restarted in its new mode.
    void Demander(int ligne, int nb);
    Panneaux::EtatFlash &Flash() { return m_flash; }
    void FlashDemande();

    // Handlers.
    void TimerList_Action();
    void PushButtRel_Action();
    void PushButtShow_Action();
    void TimerBounceRect_Action();
    void Event_Open();
    void Event_Resized();

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    WinCpteMess(bool globale, QWidget *parent);
    void garer();

    bool m_globale = false;
    MembresFenetre *m_membres = nullptr;
    Panneaux::DemandesCpteMess m_demandes;
    Panneaux::EtatFlash m_flash;
    bool m_surListe = false; // the rectangle covers the list
    QTableWidget *m_ListBoxCpteMess = nullptr;
    QPushButton *m_PushButtRel = nullptr;
    QPushButton *m_PushButtShow = nullptr;
    QWidget *m_RectangleBounce = nullptr;
    QTimer *m_TimerList = nullptr;
    QTimer *m_TimerBounceRect = nullptr;
};

// The two count windows of the program, as App.AffCpteMess and
// App.RefreshCpteMess address them.
class CpteMessProgramme : public Panneaux::FenetresCpteMess
{
public:
    bool Ouverte() const override;
    bool Fermer(bool globale) override;
    void Ouvrir(bool globale) override;
    void Demander(bool globale, int ligne, int nb) override;
    Panneaux::EtatFlash &Flash(bool globale) override;
    void FlashDemande(bool globale) override;
    void MessageInterne(const QString &texte) override;

private:
    Panneaux::EtatFlash m_sansFenetre; // what a request to no window changes
};
