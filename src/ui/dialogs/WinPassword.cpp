/*
 * Builds and runs the start-up password prompt. Montrer shows it modal to the whole program, and
 * Event_Open places it over the main window's frame and focuses the field. OK hands each try to
 * the EssaisMotDePasse counter in m_essais, together with the stored password and account table
 * that it may change. A try that asks for another attempt beeps, shows its message and empties the
 * field; any other outcome, or Quit, closes the prompt.
 */
#include "ui/dialogs/WinPassword.h"

#include "platform/UiServices.h"
#include "ui/common/Controles.h"
#include "ui/dialogs/ChampsDialogues.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QPushButton>

void WinPassword::Montrer(QString &AppPassW, QList<FicheCpte> &comptes, const QRect &cadreMain, int largeurEcran)
{
    WinPassword fenetre(AppPassW, comptes, cadreMain, largeurEcran);
    // ShowModal rather than ShowModalWithin: the prompt is attached to no parent window.
    fenetre.ShowModal();
}

WinPassword::WinPassword(QString &AppPassW, QList<FicheCpte> &comptes, const QRect &cadreMain, int largeurEcran)
    : FenetreModale(QSize(320, 116)), m_AppPassW(AppPassW), m_comptes(comptes), m_cadreMain(cadreMain),
      m_largeurEcran(largeurEcran)
{
    setObjectName(QStringLiteral("WinPassword"));
    Layout();
    CreateControls();
}

WinPassword::~WinPassword() = default;

void WinPassword::Layout()
{
    setWindowTitle(QString());
    setFixedSize(320, 116);
}

void WinPassword::CreateControls()
{
    MembresFenetre &m = Membres();
    const Verrous RB = Verrou::R | Verrou::B;

    m_PushButtOk = m.Controle(new QPushButton(Localisation::Btn_Ok()), this, QStringLiteral("PushButtOk"),
                              GenreControle::PushButton, {220, 76, 80, 20}, RB, 0);
    m_PushButtOk->setDefault(true);
    // OK starts disabled because the field opens empty; the field's handler enables it.
    m_PushButtOk->setEnabled(false);
    m_PushButtQuit = m.Controle(new QPushButton(Localisation::Btn_Quit()), this, QStringLiteral("PushButtQuit"),
                                GenreControle::PushButton, {88, 76, 120, 20}, RB, 1);
    m_PushButtQuit->setAutoDefault(false);
    SetBoutonAnnuler(m_PushButtQuit);
    m_LabelPass = m.Controle(new StaticText(Localisation::StText_AppPass()), this, QStringLiteral("LabelPass"),
                             GenreControle::Label, {20, 14, 280, 20}, Verrou::L | Verrou::T | Verrou::R, 3);
    m_EditFieldAppPassW = m.Controle(new TextField, this, QStringLiteral("EditFieldAppPassW"), GenreControle::TextField,
                                     {80, 37, 220, 22}, Verrou::T | Verrou::R, 4);
    m_EditFieldAppPassW->setEchoMode(QLineEdit::Password);
    Dialogues::AjouterLabBlockUI(m, this, 5);
    m.OrdreClavier();

    connect(m_PushButtOk, &QPushButton::clicked, this, [this] { PushButtOk_Action(); });
    connect(m_PushButtQuit, &QPushButton::clicked, this, [this] { PushButtQuit_Action(); });
    // No cleaning rule is bound here, unlike the account dialogs: the text is tried exactly as
    // typed.
    connect(m_EditFieldAppPassW, &QLineEdit::textChanged, this,
            [this](const QString &texte) { EditFieldAppPassW_TextChange(texte); });
}

StaticText *WinPassword::LabBlockUI(int index) const
{
    return Dialogues::LabBlockUI(const_cast<WinPassword *>(this)->Membres(), index);
}

void WinPassword::Event_Open()
{
    // Placed from the main frame's left, top and width, the prompt's own width and the screen
    // width, and done before PrendreInterface.
    const QPoint p = ReglesDialogues::PlacementInvite(m_cadreMain.left(), m_cadreMain.top(), m_cadreMain.width(),
                                                      width(), m_largeurEcran);
    setGeometry(QRect(p, size()));
    PrendreInterface();
    m_EditFieldAppPassW->setFocus();
}

void WinPassword::EditFieldAppPassW_TextChange(const QString &texte)
{
    m_PushButtOk->setEnabled(!texte.isEmpty());
}

void WinPassword::PushButtOk_Action()
{
    // The counter lives as long as the window, so tries add up across clicks of OK; Essayer works
    // on m_AppPassW and m_comptes, which are references to the caller's objects.
    const ReglesDialogues::ResultatEssai r = m_essais.Essayer(m_EditFieldAppPassW->text(), m_AppPassW, m_comptes);
    // Both a passing try and the last failed one close the prompt; the outcome is left for the
    // caller to read.
    if (r.Issue != ReglesDialogues::IssueEssai::Reessai) {
        Lacher();
        return;
    }
    platform::Ui().Beep();
    Fncts::MyDialogBox(r.Message, QString(), Localisation::Btn_Ok(), QString(), QString(), Fncts::IconeAttention,
                       nullptr, 0);
    // Clearing the field fires textChanged with "", which disables OK until something is typed
    // again.
    m_EditFieldAppPassW->clear();
}

void WinPassword::PushButtQuit_Action()
{
    // Quit closes without calling Essayer, so this window changes neither the password nor the
    // accounts.
    Lacher();
}
