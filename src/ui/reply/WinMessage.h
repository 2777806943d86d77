#pragma once

// The compose window: a movable, resizable modal window in which the user
// picks the sending account, edits To, Cc, Bcc, the subject and the plain-text
// body, and sends the answer over SMTP with the account's outgoing settings.
// The reply command (ui/reply/RepEnvEmail.h) fills it and shows it; the window
// closes itself after a send, or by its Cancel button, and refuses every
// other close while it is up. The rules it follows are Reponse's
// (ui/reply/ReglesReponse.h).
//
// One exists at a time: Instance() builds one (controls, then the opening)
// when none is open; a closed window is destroyed, so every reply starts
// from a fresh one.
//
// Sending: Send cleans and checks the lists, the subject and the sender's
// address, then queues one message on the window's SMTP client. While it
// goes, Cancel reads "Arrêter": Stop drops the connection and the queued
// message, so a stopped send never goes out later and a new Send sends once.

#include "core/FicheCpte.h"
#include "ui/common/Controles.h"
#include "ui/common/FenetreModale.h"

#include <QList>
#include <QPointer>

#include <QCoro/QCoroTask>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;

namespace platform {
class SmtpClient;
}

class WinMessage : public FenetreModale
{
    Q_OBJECT
public:
    // The open compose window, or a new one over `parent` for the accounts
    // `comptes` (the account table in the user's order; copied: the table
    // cannot change while the modal window is up).
    static WinMessage *Instance(const QList<FicheCpte> &comptes, QWidget *parent = nullptr);
    static bool Exists();
    // The open compose window, or null.
    static WinMessage *Ouverte();

    ~WinMessage() override;

    // --- state ------------------------------------------------------------------------
    bool DrapEnvMail = false; // a send is in progress
    qint16 TampIndex = 0;     // the account whose signature ends the body

    // --- members ----------------------------------------------------------------------
    TextArea *TxtAreaMessage() const { return m_TxtAreaMessage; }
    QPushButton *PushButtonCancel() const { return m_PushButtonCancel; }
    QPushButton *PushButtonSend() const { return m_PushButtonSend; }
    QLabel *StaticTextDestinat() const { return m_StaticTextDestinat; }
    TextField *EditFieldDestEmail() const { return m_EditFieldDestEmail; }
    QLabel *StaticTextObj() const { return m_StaticTextObj; }
    TextField *EditFieldObjet() const { return m_EditFieldObjet; }
    platform::SmtpClient *WM_SocketSMTP() const { return m_WM_SocketSMTP; }
    QProgressBar *ProgressBarSend() const { return m_ProgressBarSend; }
    QTimer *TimerClose() const { return m_TimerClose; }
    QLabel *StaticTextDestCc() const { return m_StaticTextDestCc; }
    TextField *EditFieldDestEmCc() const { return m_EditFieldDestEmCc; }
    QLabel *StaticTextExped() const { return m_StaticTextExped; }
    QComboBox *PopupMenuCompte() const { return m_PopupMenuCompte; }
    QCheckBox *CheckBoxExpCc() const { return m_CheckBoxExpCc; }
    QLabel *StaticTextDestBcc() const { return m_StaticTextDestBcc; }
    TextField *EditFieldDestEmBcc() const { return m_EditFieldDestEmBcc; }
    QLabel *LabBlockUI(int index) const { return index == 0 ? m_LabBlockUI : nullptr; }

    // --- handlers ---------------------------------------------------------------------
    void PushButtonCancel_Action();
    void PushButtonSend_Action();
    void EditFieldDestEmail_TextChange(TextField *champ);
    void EditFieldObjet_TextChange();
    QCoro::Task<> WM_SocketSMTP_MailSent();
    void WM_SocketSMTP_ServerError(int code, const QString &texte);
    void WM_SocketSMTP_Error();
    void TimerClose_Action();
    void PopupMenuCompte_Change();

    // --- methods ----------------------------------------------------------------------
    // Enables the form (popup, copy-to-me box, fields, body, Send) and the
    // Cancel button, and captions Cancel by DrapEnvMail.
    void EnabDisBtns(bool formulaire, bool annuler);
    // The window's own close.
    void FermeFentr();
    void AffMasqHelpTag(const QString &nom, const QString &tag);

    // The opening: text sizes, the interface taken, the frame, the copy-to-me
    // box and the account rows. Runs once, when the window is built.
    void Event_Open() override;

protected:
    // The accepted close keeps the frame and the copy-to-me choice.
    void TravailFermeture() override;

private:
    WinMessage(const QList<FicheCpte> &comptes, QWidget *parent);
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void SendMessage();
    QCoro::Task<> Arreter();

    QList<FicheCpte> m_comptes;
    bool m_ouverte = false;

    TextArea *m_TxtAreaMessage = nullptr;
    QPushButton *m_PushButtonCancel = nullptr;
    QPushButton *m_PushButtonSend = nullptr;
    QLabel *m_StaticTextDestinat = nullptr;
    TextField *m_EditFieldDestEmail = nullptr;
    QLabel *m_StaticTextObj = nullptr;
    TextField *m_EditFieldObjet = nullptr;
    platform::SmtpClient *m_WM_SocketSMTP = nullptr;
    QProgressBar *m_ProgressBarSend = nullptr;
    QTimer *m_TimerClose = nullptr;
    QLabel *m_StaticTextDestCc = nullptr;
    TextField *m_EditFieldDestEmCc = nullptr;
    QLabel *m_StaticTextExped = nullptr;
    QComboBox *m_PopupMenuCompte = nullptr;
    QCheckBox *m_CheckBoxExpCc = nullptr;
    QLabel *m_StaticTextDestBcc = nullptr;
    TextField *m_EditFieldDestEmBcc = nullptr;
    QLabel *m_LabBlockUI = nullptr;
};
