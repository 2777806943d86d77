/*
 * Runs the account reordering sheet. Event_Open lists each account's name as a draggable row, and
 * the user moves rows by dragging inside the list. OK hands the rows' texts to ReordonnerComptes,
 * which reorders the caller's account table in place; the resulting new → old permutation is kept
 * for Montrer to return, and TampRepText carries a marker only when an account moved. Cancel
 * clears the permutation and goes through WinNomCpte's shared cancel, which empties TampRepText
 * and closes the sheet.
 */
#include "ui/dialogs/WinReordCpte.h"

#include "core/AppState.h"
#include "platform/UiServices.h"
#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/dialogs/ChampsDialogues.h"
#include "ui/dialogs/ReordComptes.h"
#include "ui/dialogs/WinNomCpte.h"
#include "util/Localisation.h"

#include <QListWidget>
#include <QPushButton>

namespace {
// Left in TampRepText after OK when at least one account moved.
const QString CompteDeplace = QStringLiteral("Refaire PopupMenuCompte");
}

QList<int> WinReordCpte::Montrer(QWidget *parent, QList<FicheCpte> &comptes, AppState &app)
{
    WinReordCpte fenetre(parent, comptes, app);
    fenetre.ShowModalWithin(parent);
    // Read after the close: empty after Cancel or after an OK that left the order unchanged.
    return fenetre.Permutation();
}

WinReordCpte::WinReordCpte(QWidget *parent, QList<FicheCpte> &comptes, AppState &app)
    : FenetreModale(QSize(300, 283), parent), m_comptes(comptes), m_app(app)
{
    setObjectName(QStringLiteral("WinReordCpte"));
    Layout();
    CreateControls();
}

WinReordCpte::~WinReordCpte() = default;

void WinReordCpte::Layout()
{
    setWindowTitle(QString());
    setFixedSize(300, 283);
}

void WinReordCpte::CreateControls()
{
    MembresFenetre &m = Membres();
    const Verrous RB = Verrou::R | Verrou::B;

    m_PushButtonOk = m.Controle(new QPushButton(Localisation::Btn_Ok()), this, QStringLiteral("PushButtonOk"),
                                GenreControle::PushButton, {197, 243, 80, 20}, RB, 0);
    m_PushButtonOk->setDefault(true);
    m_PushButtonAnnul = m.Controle(new QPushButton(Localisation::Btn_Annuler()), this,
                                   QStringLiteral("PushButtonAnnul"), GenreControle::PushButton, {90, 243, 95, 20}, RB, 1);
    m_PushButtonAnnul->setAutoDefault(false);
    SetBoutonAnnuler(m_PushButtonAnnul);
    m_StaticTextGlissCptes = m.Controle(new StaticText(Localisation::StText_GlissCptes()), this,
                                        QStringLiteral("StaticTextGlissCptes"), GenreControle::Label, {20, 14, 260, 14},
                                        Verrou::L | Verrou::T | Verrou::R, 2);
    Fenetres::SetTextSize(m_StaticTextGlissCptes, 11);

    auto *liste = new QListWidget;
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    // Drags only rearrange rows inside this list.
    liste->setDragDropMode(QAbstractItemView::InternalMove);
    liste->setDefaultDropAction(Qt::MoveAction);
    liste->setDropIndicatorShown(false);
    liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    liste->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ListBoxUserCpte = m.Controle(liste, this, QStringLiteral("ListBoxUserCpte"), GenreControle::Listbox,
                                   {20, 40, 260, 191}, Verrou::L | Verrou::T | Verrou::R | Verrou::B, 3);
    Fenetres::SetTextSize(m_ListBoxUserCpte, 11);
    Dialogues::AjouterLabBlockUI(m, this, 4);
    m.OrdreClavier();

    connect(m_PushButtonOk, &QPushButton::clicked, this, [this] { PushButtonOk_Action(); });
    connect(m_PushButtonAnnul, &QPushButton::clicked, this, [this] { PushButtonAnnul_Action(); });
}

StaticText *WinReordCpte::LabBlockUI(int index) const
{
    return Dialogues::LabBlockUI(const_cast<WinReordCpte *>(this)->Membres(), index);
}

void WinReordCpte::Event_Open()
{
    PrendreInterface();
    // Rows are built in the table's current order, so row i starts as account i and an untouched
    // list moves nothing.
    for (const FicheCpte &c : std::as_const(m_comptes)) {
        auto *ligne = new QListWidgetItem(c.UserCpte);
        // A row is dragged, never dropped onto (which would replace it).
        ligne->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        m_ListBoxUserCpte->addItem(ligne);
    }
}

void WinReordCpte::PushButtonOk_Action()
{
    // Emptied first, so an OK that moves nothing leaves "".
    m_app.TampRepText.clear();
    QStringList lignes;
    for (int i = 0; i < m_ListBoxUserCpte->count(); ++i)
        lignes << m_ListBoxUserCpte->item(i)->text();
    // With accounts A, B, C and rows C, A, B: at 0, C is found at 2 and moved to 0, giving C, A,
    // B; positions 1 and 2 then match, so the permutation is [2, 0, 1].
    const ReglesDialogues::ResultatReord r = ReglesDialogues::ReordonnerComptes(lignes, m_comptes);
    for (const QString &erreur : r.Erreurs)
        platform::Ui().PlainMessage(erreur);
    m_permutation = r.Permutation;
    if (!m_permutation.isEmpty())
        m_app.TampRepText = CompteDeplace;
    Lacher();
}

void WinReordCpte::PushButtonAnnul_Action()
{
    // Cleared so that Montrer returns an empty permutation after Cancel.
    m_permutation.clear();
    WinNomCpte::PushButtonAnnul_Action(this, m_app);
}
