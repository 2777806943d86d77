/*
 * Runs the account-name sheet. Demander seeds AppState::TampRepText with the proposal, builds the
 * dialog and shows it modal within the parent. Event_Open puts the proposal into the field, whose
 * NomCpte rule cleans each change, and the field's handler enables OK only for a non-empty name.
 * OK stores the field's text in TampRepText and marks the name chosen, while Cancel and any close
 * other than OK leave TampRepText empty, which Demander's result reflects.
 */
#include "ui/dialogs/WinNomCpte.h"

#include "core/AppState.h"
#include "platform/UiServices.h"
#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/dialogs/ChampsDialogues.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QPushButton>

using ReglesDialogues::RegleChamp;

bool WinNomCpte::Demander(QWidget *parent, const QString &titre, const QString &nomActuel, AppState &app)
{
    // Written before the dialog is built, because Event_Open reads the proposal from here.
    app.TampRepText = nomActuel;
    WinNomCpte fenetre(parent, app);
    if (!titre.isEmpty())
        fenetre.PushButtonOk()->setText(titre);
    // Returns only once Lacher or a close from outside has ended the dialog.
    fenetre.ShowModalWithin(parent);
    // A box let go any other way (a quit the system asks for closes it
    // from outside) names nothing: the proposal must not become an account.
    if (!fenetre.m_nomChoisi)
        app.TampRepText.clear();
    // True only when OK ran with a name, since every other path empties the text.
    return !app.TampRepText.isEmpty();
}

WinNomCpte::WinNomCpte(QWidget *parent, AppState &app) : FenetreModale(QSize(300, 123), parent), m_app(app)
{
    setObjectName(QStringLiteral("WinNomCpte"));
    Layout();
    CreateControls();
}

WinNomCpte::~WinNomCpte() = default;

void WinNomCpte::Layout()
{
    setWindowTitle(QString());
    setFixedSize(300, 123);
}

void WinNomCpte::CreateControls()
{
    MembresFenetre &m = Membres();
    const Verrous RB = Verrou::R | Verrou::B;
    const Verrous LTR = Verrou::L | Verrou::T | Verrou::R;

    m_PushButtonOk = m.Controle(new QPushButton(Localisation::Btn_Renomm_Cpte()), this, QStringLiteral("PushButtonOk"),
                                GenreControle::PushButton, {127, 83, 160, 20}, RB, 0);
    // OK answers Return; Cancel is kept from becoming the default button when it takes focus.
    m_PushButtonOk->setDefault(true);
    m_PushButtonAnnul = m.Controle(new QPushButton(Localisation::Btn_Annuler()), this,
                                   QStringLiteral("PushButtonAnnul"), GenreControle::PushButton, {20, 83, 95, 20}, RB, 1);
    m_PushButtonAnnul->setAutoDefault(false);
    SetBoutonAnnuler(m_PushButtonAnnul);
    m_StaticTextSaisirNomCpte = m.Controle(new StaticText(Localisation::StText_SaisirNomCpte()), this,
                                           QStringLiteral("StaticTextSaisirNomCpte"), GenreControle::Label,
                                           {20, 14, 260, 14}, LTR, 2);
    Fenetres::SetTextSize(m_StaticTextSaisirNomCpte, 11);
    m_EditFieldUserCpte = m.Controle(new TextField, this, QStringLiteral("EditFieldUserCpte"), GenreControle::TextField,
                                     {20, 40, 260, 22}, LTR, 3);
    Fenetres::SetTextSize(m_EditFieldUserCpte, 12);
    Dialogues::AjouterLabBlockUI(m, this, 4);
    m.OrdreClavier();

    connect(m_PushButtonOk, &QPushButton::clicked, this, [this] { PushButtonOk_Action(); });
    connect(m_PushButtonAnnul, &QPushButton::clicked, this, [this] { PushButtonAnnul_Action(this, m_app); });
    // The NomCpte rule cleans every change of the field, the program's own setText included,
    // before the handler sees the text.
    Dialogues::LierRegle(m_EditFieldUserCpte, RegleChamp::NomCpte,
                         [this](const QString &texte) { EditFieldUserCpte_TextChange(texte); });
}

StaticText *WinNomCpte::LabBlockUI(int index) const
{
    // Membres() is non-const, so the const accessor casts this to reach it.
    return Dialogues::LabBlockUI(const_cast<WinNomCpte *>(this)->Membres(), index);
}

void WinNomCpte::Event_Open()
{
    PrendreInterface();
    const QString propose = m_app.TampRepText;
    m_EditFieldUserCpte->setText(propose);
    // The whole proposed name is selected, so typing replaces it.
    m_EditFieldUserCpte->setSelection(0, int(std::min(propose.size(), m_EditFieldUserCpte->text().size())));
    m_EditFieldUserCpte->setFocus();
}

// OK follows the field: disabled while it is empty, enabled as soon as one character remains after
// cleaning.
void WinNomCpte::EditFieldUserCpte_TextChange(const QString &texte)
{
    // Reached with the cleaned text only: the rule has already run.
    m_PushButtonOk->setEnabled(!texte.isEmpty());
}

void WinNomCpte::PushButtonOk_Action()
{
    const QString nom = m_EditFieldUserCpte->text();
    if (!nom.isEmpty()) {
        m_app.TampRepText = nom;
        // Set before Lacher, so Demander keeps the name instead of clearing it.
        m_nomChoisi = true;
        Lacher();
        return;
    }
    // Empty field: beep and offer to start again or cancel; starting again leaves the dialog open
    // with the field as it was.
    platform::Ui().Beep();
    const qint16 r = Fncts::MyDialogBox(Localisation::Txt_Vous_avez_entre_aucun_nom(), QString(),
                                        Localisation::Btn_Recommencer(), Localisation::Btn_Annuler(), QString(),
                                        Fncts::IconeNote);
    // Cancel from the box empties the hand-over text and closes the sheet, as the Cancel button
    // does.
    if (r == Fncts::ReponseAnnuler)
        PushButtonAnnul_Action(this, m_app);
}

void WinNomCpte::PushButtonAnnul_Action(FenetreModale *fenetre, AppState &app)
{
    // Emptied before the close, so a caller reading TampRepText afterwards sees "" for a cancel.
    app.TampRepText.clear();
    fenetre->Lacher();
}
