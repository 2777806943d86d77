/*
 * Runs the compose window: a single instance, held in g_instance, built and opened once by
 * Instance and deleted when it closes. Opening places the window from the frame stored in AppState
 * and lists the accounts in the popup without choosing one; a later change of the popup swaps
 * signatures in the body. Send cleans and checks the lists, sets DrapEnvMail, disables the form
 * and queues one message on the SMTP client, whose mailSent, serverError and error signals lead to
 * the handlers below. DrapEnvMail is the state those handlers share: true while a send is on, and
 * reused by the close timer to tell its two passes apart. Closing writes the frame and the
 * copy-to-me box back to AppState.
 */
#include "ui/reply/WinMessage.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/SmtpClient.h"
#include "platform/UiServices.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/main/WinMain.h"
#include "ui/reply/ReglesReponse.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSignalBlocker>

namespace {

// A QPointer: it turns null when the window is deleted on close, so Exists answers false and the
// next Instance builds a new window.
QPointer<WinMessage> g_instance;

// The built size, which CadreOuverture centres when no stored frame fits; the minimum is also the
// smallest stored frame that fits.
constexpr QSize TailleDessin(590, 425);
constexpr QSize TailleMinimum(450, 360);

// A named sound (the user's own file of that name when there is one),
// played to its end (bounded) before the caller goes on.
QCoro::Task<> jouerSon(const QString &nom, platform::Sound *integre)
{
    // Through the main window when it exists, otherwise the built-in sound is played.
    if (WinMain::Exists())
        co_await WinMain::Instance()->JouerSon(nom, true);
    else
        co_await Fncts::PlayT(integre, true);
}

QLabel *etiquette(const QString &texte)
{
    auto *l = new QLabel(texte);
    // Right-aligned, the labels end at x 100, two pixels before the fields that start at 102.
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

} // namespace

WinMessage *WinMessage::Instance(const QList<FicheCpte> &comptes, QWidget *parent)
{
    // An existing window is returned as it is, with its own account list: the comptes given now
    // are then ignored. Event_Open runs here, before any show.
    if (!g_instance) {
        g_instance = new WinMessage(comptes, parent);
        Fncts::DecPosCtrl(g_instance);
        g_instance->Event_Open();
    }
    return g_instance;
}

bool WinMessage::Exists()
{
    return !g_instance.isNull();
}

WinMessage *WinMessage::Ouverte()
{
    return g_instance;
}

WinMessage::WinMessage(const QList<FicheCpte> &comptes, QWidget *parent)
    : FenetreModale(TailleDessin, parent), m_comptes(comptes)
{
    // A closed compose window is gone: the next reply builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

WinMessage::~WinMessage() = default;

// --- construction ---------------------------------------------------------------------

void WinMessage::Layout()
{
    setWindowTitle(Localisation::WinMess_Title());
    setObjectName(QStringLiteral("WinMessage"));
    resize(TailleDessin);
    setMinimumSize(TailleMinimum);
    setMaximumSize(32000, 32000);
    setSizeGripEnabled(false);
    // A movable modal window without a close box, with minimise and maximise.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
}

void WinMessage::CreateControls()
{
    _CreateControls0();
}

void WinMessage::_CreateControls0()
{
    using V = Verrou;
    MembresFenetre &m = Membres();
    using G = GenreControle;

    m_TxtAreaMessage = m.Controle(new TextArea, this, QStringLiteral("TxtAreaMessage"), G::TextArea,
                                  {20, 153, 550, 220}, V::L | V::T | V::R | V::B, 4);
    // Plain text only, so a paste cannot bring in formatting that toPlainText would drop at send.
    m_TxtAreaMessage->setAcceptRichText(false);
    // Tab moves the focus rather than typing a tab character.
    m_TxtAreaMessage->setTabChangesFocus(true);
    m_TxtAreaMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_TxtAreaMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_TxtAreaMessage->setLineWrapMode(QTextEdit::WidgetWidth);
    m_TxtAreaMessage->SetVerifOrtho(true);

    m_PushButtonCancel = m.Controle(new QPushButton(Localisation::Btn_Annuler()), this,
                                    QStringLiteral("PushButtonCancel"), G::PushButton, {396, 385, 90, 20},
                                    V::R | V::B, 13);
    connect(m_PushButtonCancel, &QPushButton::clicked, this, [this] { PushButtonCancel_Action(); });
    SetBoutonAnnuler(m_PushButtonCancel);

    m_PushButtonSend = m.Controle(new QPushButton(Localisation::Btn_Envoyer()), this, QStringLiteral("PushButtonSend"),
                                  G::PushButton, {498, 385, 72, 20}, V::R | V::B, 14);
    // Enter in a line field triggers Send.
    m_PushButtonSend->setDefault(true);
    connect(m_PushButtonSend, &QPushButton::clicked, this, [this] { PushButtonSend_Action(); });

    m_StaticTextDestinat = m.Controle(etiquette(Localisation::StText_Destinat()), this,
                                      QStringLiteral("StaticTextDestinat"), G::Label, {20, 37, 80, 20}, V::L | V::T, 8);

    m_EditFieldDestEmail = m.Controle(new TextField, this, QStringLiteral("EditFieldDestEmail"), G::TextField,
                                      {102, 36, 468, 22}, V::L | V::T | V::R, 0);
    connect(m_EditFieldDestEmail, &QLineEdit::textChanged, this,
            [this] { EditFieldDestEmail_TextChange(m_EditFieldDestEmail); });

    m_StaticTextObj = m.Controle(etiquette(Localisation::StText_Objet()), this, QStringLiteral("StaticTextObj"),
                                 G::Label, {20, 121, 80, 20}, V::L | V::T, 11);

    m_EditFieldObjet = m.Controle(new TextField, this, QStringLiteral("EditFieldObjet"), G::TextField,
                                  {102, 120, 468, 22}, V::L | V::T | V::R, 3);
    connect(m_EditFieldObjet, &QLineEdit::textChanged, this, [this] { EditFieldObjet_TextChange(); });

    m_WM_SocketSMTP = m.Membre(new platform::SmtpClient(this), QStringLiteral("WM_SocketSMTP"));
    // These three settings hold only until ReglerClient replaces them from the account at each
    // send.
    m_WM_SocketSMTP->setConnectionType(3);
    m_WM_SocketSMTP->setConnectionMode(platform::SmtpClient::StartTls);
    m_WM_SocketSMTP->setSecure(false);
    connect(m_WM_SocketSMTP, &platform::SmtpClient::mailSent, this, [this] { WM_SocketSMTP_MailSent(); });
    connect(m_WM_SocketSMTP, &platform::SmtpClient::serverError, this,
            [this](int code, const QString &texte) { WM_SocketSMTP_ServerError(code, texte); });
    connect(m_WM_SocketSMTP, &platform::SmtpClient::error, this, [this] { WM_SocketSMTP_Error(); });

    m_ProgressBarSend = m.Controle(new QProgressBar, this, QStringLiteral("ProgressBarSend"), G::ProgressBar,
                                   {20, 385, 364, 16}, V::L | V::R | V::B, 12);
    m_ProgressBarSend->setRange(0, 0); // activity only, never an amount
    m_ProgressBarSend->setTextVisible(false);
    m_ProgressBarSend->setVisible(false);

    m_TimerClose = m.Membre(new QTimer(this), QStringLiteral("TimerClose"));
    // Single shot, 100 ms: TimerClose_Action restarts it once, so the window closes on the second
    // tick after the send ends.
    m_TimerClose->setSingleShot(true);
    m_TimerClose->setInterval(100);
    connect(m_TimerClose, &QTimer::timeout, this, [this] { TimerClose_Action(); });

    m_StaticTextDestCc = m.Controle(etiquette(Localisation::StText_DestCc()), this, QStringLiteral("StaticTextDestCc"),
                                    G::Label, {20, 65, 80, 20}, V::L | V::T, 9);

    m_EditFieldDestEmCc = m.Controle(new TextField, this, QStringLiteral("EditFieldDestEmCc"), G::TextField,
                                     {102, 64, 468, 22}, V::L | V::T | V::R, 1);
    connect(m_EditFieldDestEmCc, &QLineEdit::textChanged, this,
            [this] { EditFieldDestEmail_TextChange(m_EditFieldDestEmCc); });

    m_StaticTextExped = m.Controle(etiquette(Localisation::StText_Exped()), this, QStringLiteral("StaticTextExped"),
                                   G::Label, {20, 9, 80, 20}, V::L | V::T, 7);

    m_PopupMenuCompte = m.Controle(NouveauPopupMenu({Localisation::Txt_Compte_par_defaut()}, 0), this,
                                   QStringLiteral("PopupMenuCompte"), G::PopupMenu, {104, 9, 340, 20},
                                   V::L | V::T | V::R, 5);
    connect(m_PopupMenuCompte, &QComboBox::currentIndexChanged, this, [this] { PopupMenuCompte_Change(); });

    m_CheckBoxExpCc = m.Controle(new QCheckBox(Localisation::StText_DestCc()), this, QStringLiteral("CheckBoxExpCc"),
                                 G::CheckBox, {510, 9, 60, 20}, V::T | V::R, 6);

    m_StaticTextDestBcc = m.Controle(etiquette(Localisation::StText_DestBcc()), this,
                                     QStringLiteral("StaticTextDestBcc"), G::Label, {20, 93, 80, 20}, V::L | V::T, 10);

    m_EditFieldDestEmBcc = m.Controle(new TextField, this, QStringLiteral("EditFieldDestEmBcc"), G::TextField,
                                      {102, 92, 468, 22}, V::L | V::T | V::R, 2);
    connect(m_EditFieldDestEmBcc, &QLineEdit::textChanged, this,
            [this] { EditFieldDestEmail_TextChange(m_EditFieldDestEmBcc); });

    // The overlay label every window carries; nothing ever shows it.
    m_LabBlockUI = m.Controle(new QLabel(QStringLiteral("UI")), this, QStringLiteral("LabBlockUI"), G::Label,
                              {0, 0, 16, 16}, V::L | V::T, 15, 0);
    m_LabBlockUI->setStyleSheet(QStringLiteral("color: #FF0000;"));
    m_LabBlockUI->setAlignment(Qt::AlignCenter);
    m_LabBlockUI->setVisible(false);

    m.OrdreClavier();
}

// --- opening, account, enabling and closing --------------------------------------------

void WinMessage::Event_Open()
{
    // The reply command opens the window before it fills it; showing it
    // modally then finds it open.
    if (m_ouverte)
        return;
    m_ouverte = true;

    // Size 12 for the line fields and the buttons; the body's size is set by the reply command.
    for (QWidget *w : {static_cast<QWidget *>(m_EditFieldDestEmail), static_cast<QWidget *>(m_EditFieldDestEmCc),
                       static_cast<QWidget *>(m_EditFieldDestEmBcc), static_cast<QWidget *>(m_EditFieldObjet),
                       static_cast<QWidget *>(m_PushButtonCancel), static_cast<QWidget *>(m_PushButtonSend)})
        Fenetres::SetTextSize(w, 12);

    PrendreInterface();

    AppState *app = AppSt();
    // Without AppState the fallback {-1, -1, 500, 540} has a negative left, so CadreOuverture
    // always centres the window.
    QList<qint16> cadre = app ? app->WinMessC : QList<qint16>{-1, -1, 500, 540};
    const QScreen *ecran = QGuiApplication::primaryScreen();
    // When Qt reports no primary screen, a 1024 x 768 screen is assumed.
    const QSize tailleEcran = ecran ? ecran->geometry().size() : QSize(1024, 768);
    const QRect r = Reponse::CadreOuverture(cadre, size(), minimumSize(), tailleEcran);
    // The frame used, or the fallback that replaced it, is stored at once.
    if (app)
        app->WinMessC = cadre;
    setGeometry(r);

    // The copy-to-me box starts as it was at the last close, and unticked without AppState.
    m_CheckBoxExpCc->setChecked(app && app->EmCcMoi);

    // The reply is typed first: the body has the keyboard when the window
    // shows. Left to the dialog, it would go to the default button, and the
    // first space typed would send the reply unwritten.
    m_TxtAreaMessage->setFocus(Qt::OtherFocusReason);

    {
        // No row is chosen here: the reply command chooses the sending account.
        const QSignalBlocker bloque(m_PopupMenuCompte);
        m_PopupMenuCompte->clear();
        for (const FicheCpte &c : std::as_const(m_comptes))
            m_PopupMenuCompte->addItem(c.UserCpte);
        // Signals blocked, so index -1 runs no PopupMenuCompte_Change. The reply command sets
        // TampIndex before choosing the row, so that change finds k equal to TampIndex and leaves
        // the body alone.
        m_PopupMenuCompte->setCurrentIndex(-1);
    }

    // Empty name and tag, passed under this window's name.
    AffMasqHelpTag(QString(), QString());
}

void WinMessage::AffMasqHelpTag(const QString &nom, const QString &tag)
{
    Fenetres::AffMasqHelpTag(this, QStringLiteral("WinMessage"), nom, tag);
}

void WinMessage::PopupMenuCompte_Change()
{
    const int k = m_PopupMenuCompte->currentIndex();
    // Emptied or refilled: no row, nothing to exchange.
    if (k < 0 || k >= m_comptes.size() || k == TampIndex)
        return;
    // A TampIndex outside the list, such as -1, leaves no old signature to cut. Example: TampIndex
    // 0 and row 1 chosen: account 0's signature is cut from the end, account 1's appended, and the
    // caret goes back to the start.
    const QString ancienne = TampIndex >= 0 && TampIndex < m_comptes.size() ? m_comptes.at(TampIndex).Signatur
                                                                            : QString();
    const QString corps =
        Reponse::EchangerSignature(m_TxtAreaMessage->toPlainText(), ancienne, m_comptes.at(k).Signatur);
    TampIndex = qint16(k);
    m_TxtAreaMessage->setPlainText(corps);
    QTextCursor debut = m_TxtAreaMessage->textCursor();
    debut.setPosition(0);
    m_TxtAreaMessage->setTextCursor(debut);
}

void WinMessage::EnabDisBtns(bool formulaire, bool annuler)
{
    // The Cancel label depends on DrapEnvMail at this moment, so callers set the flag before
    // calling.
    const Reponse::Activation a = Reponse::EnabDisBtns(formulaire, annuler, DrapEnvMail);
    for (QWidget *w : {static_cast<QWidget *>(m_PopupMenuCompte), static_cast<QWidget *>(m_CheckBoxExpCc),
                       static_cast<QWidget *>(m_EditFieldDestEmail), static_cast<QWidget *>(m_EditFieldDestEmCc),
                       static_cast<QWidget *>(m_EditFieldDestEmBcc), static_cast<QWidget *>(m_EditFieldObjet),
                       static_cast<QWidget *>(m_TxtAreaMessage), static_cast<QWidget *>(m_PushButtonSend)})
        w->setEnabled(a.Formulaire);
    m_PushButtonCancel->setEnabled(a.Annuler);
    m_PushButtonCancel->setText(a.TexteAnnuler);
}

void WinMessage::FermeFentr()
{
    Lacher();
}

// Saves the frame as four qint16 and the box's state; the next Event_Open reads both back.
void WinMessage::TravailFermeture()
{
    if (AppState *app = AppSt()) {
        const QRect g = geometry();
        app->WinMessC = {qint16(g.x()), qint16(g.y()), qint16(g.width()), qint16(g.height())};
        app->EmCcMoi = m_CheckBoxExpCc->isChecked();
    }
}

// --- the fields' filters ---------------------------------------------------------------

void WinMessage::EditFieldDestEmail_TextChange(TextField *champ)
{
    // setText fires textChanged again, so the handler reruns on its own output and stops once the
    // filter leaves the text unchanged.
    const QString propre = Reponse::FiltreAdresses(champ->text());
    if (propre != champ->text()) {
        platform::Ui().Beep();
        champ->setText(propre);
    }
}

void WinMessage::EditFieldObjet_TextChange()
{
    // The same loop as the address fields, with the subject's filter.
    const QString propre = Reponse::FiltreObjet(m_EditFieldObjet->text());
    if (propre != m_EditFieldObjet->text()) {
        platform::Ui().Beep();
        m_EditFieldObjet->setText(propre);
    }
}

// --- sending ---------------------------------------------------------------------------

void WinMessage::PushButtonSend_Action()
{
    for (TextField *champ : {m_EditFieldDestEmail, m_EditFieldDestEmCc, m_EditFieldDestEmBcc}) {
        // The cleaned list is shown whole: the typing limit must not cut
        // the last address of a list that the separators made longer.
        const QSignalBlocker bloque(champ);
        champ->setText(Reponse::NettoyerListe(champ->text()));
    }
    // repaint paints at once, so the cleaned lists are on screen before any dialog below.
    repaint();

    const int i = m_PopupMenuCompte->currentIndex();
    const bool compte = i >= 0 && i < m_comptes.size();
    // With no account chosen the sender is empty and goes to the checks as it is.
    const QString expediteur = compte ? Reponse::Expediteur(m_comptes.at(i).UserEmail) : QString();
    const Reponse::Refus refus =
        Reponse::VerifierEnvoi(m_EditFieldDestEmail->text(), m_EditFieldDestEmCc->text(),
                               m_EditFieldDestEmBcc->text(), m_EditFieldObjet->text(), expediteur);
    QString message;
    switch (refus) {
    case Reponse::Refus::Aucun:
        break;
    case Reponse::Refus::Adresses:
        message = Localisation::Txt_Email_pas_valide();
        break;
    case Reponse::Refus::Objet:
        message = Localisation::Txt_Pas_EmObjet();
        break;
    case Reponse::Refus::Expediteur:
        message = Fncts::FracJoindre(Localisation::Txt_Exped_pas_valide(),
                                     {compte ? m_comptes.at(i).UserCpte : QString(), expediteur});
        break;
    }
    if (refus != Reponse::Refus::Aucun) {
        platform::Ui().Beep();
        Fncts::MyDialogBox(message, QString(), Localisation::Btn_Ok(), QString(), QString(), Fncts::IconeNote);
        return;
    }
    // The flag first: EnabDisBtns then labels Cancel for stopping the send.
    DrapEnvMail = true;
    EnabDisBtns(false, true);
    SendMessage();
}

void WinMessage::SendMessage()
{
    m_ProgressBarSend->show();
    // Reached only after the checks passed, with the same index the sender was taken from.
    const FicheCpte &compte = m_comptes.at(m_PopupMenuCompte->currentIndex());
    Reponse::ReglerClient(*m_WM_SocketSMTP, compte);
    const platform::OutgoingMail mail = Reponse::Message(
        Reponse::Expediteur(compte.UserEmail), m_EditFieldDestEmail->text(), m_EditFieldDestEmCc->text(),
        m_EditFieldDestEmBcc->text(), m_CheckBoxExpCc->isChecked(), m_EditFieldObjet->text(),
        m_TxtAreaMessage->toPlainText());
    // One connection carries this one message: whatever an earlier send left
    // (a polite QUIT after a refusal) is dropped first.
    if (m_WM_SocketSMTP->isBusy() || m_WM_SocketSMTP->queued() > 0)
        m_WM_SocketSMTP->stop();
    m_WM_SocketSMTP->enqueue(mail);
    m_WM_SocketSMTP->send();
}

QCoro::Task<> WinMessage::WM_SocketSMTP_MailSent()
{
    // Cancel goes off at once, so no stop can begin while the sound plays.
    m_PushButtonCancel->setEnabled(false);
    m_ProgressBarSend->hide();
    if (DrapEnvMail) {
        // The window may close and be deleted during the sound; the QPointer then turns null and
        // the coroutine ends without touching it.
        const QPointer<WinMessage> garde(this);
        co_await jouerSon(QStringLiteral("Mail_Sent_t"), Ressources::Mail_Sent_t());
        if (!garde)
            co_return;
    }
    // Cleared before the timer starts: its first pass reads false.
    DrapEnvMail = false;
    m_TimerClose->start();
}

void WinMessage::TimerClose_Action()
{
    // Both passes disconnect and close the client. First pass: DrapEnvMail is false, so it is set
    // true and the timer restarted; second pass: the window closes.
    m_WM_SocketSMTP->disconnectFromServer();
    m_WM_SocketSMTP->close();
    if (DrapEnvMail) {
        FermeFentr();
        return;
    }
    DrapEnvMail = true;
    m_TimerClose->start();
}

void WinMessage::WM_SocketSMTP_ServerError(int code, const QString &texte)
{
    m_ProgressBarSend->hide();
    platform::Ui().Beep();
    Fncts::MyDialogBox(Localisation::Txt_Erreur(), QStringLiteral("Server Error ") + QString::number(code) + texte,
                       Localisation::Btn_Ok(), QString(), QString(), Fncts::IconeAttention);
    DrapEnvMail = false;
    // The form comes back enabled, so the user can correct the message and send again.
    EnabDisBtns(true, true);
}

void WinMessage::WM_SocketSMTP_Error()
{
    const qint16 code = m_WM_SocketSMTP->lastErrorCode();
    m_ProgressBarSend->hide();
    // The dialog only for an error during a send; after a stop the error is silent, but the form
    // is still re-enabled.
    if (DrapEnvMail) {
        platform::Ui().Beep();
        Fncts::MyDialogBox(Localisation::Txt_Erreur() + QStringLiteral(" WM_SocketSMTP"),
                           QStringLiteral("n° ") + QString::number(code), Localisation::Btn_Ok(), QString(),
                           QString(), Fncts::IconeAttention);
        DrapEnvMail = false;
    }
    EnabDisBtns(true, true);
}

void WinMessage::PushButtonCancel_Action()
{
    m_ProgressBarSend->hide();
    if (DrapEnvMail) {
        // During a send Cancel stops it and the window stays. Arreter is not awaited: it runs
        // until its sound starts and finishes later.
        Arreter();
        return;
    }
    // Otherwise every control goes off before the window is let go.
    EnabDisBtns(false, false);
    FermeFentr();
}

QCoro::Task<> WinMessage::Arreter()
{
    // Stop ends the send for good: the connection and the queued message go,
    // and nothing of that session comes back.
    m_WM_SocketSMTP->stop();
    // The same guard as after a sent mail: the window may be deleted while the sound plays.
    const QPointer<WinMessage> garde(this);
    co_await jouerSon(QStringLiteral("Zoum"), Ressources::Zoum());
    if (!garde)
        co_return;
    // Flag first, so the Cancel label returns to cancelling.
    DrapEnvMail = false;
    EnabDisBtns(true, true);
}
