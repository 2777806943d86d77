#pragma once

// The account reordering window: the account names, one row each, which the
// user drags into a new order. A sheet of the preferences window (300 x 283,
// no title, no close box). OK puts the account table into the order of the
// rows (ui/dialogs/ReordComptes.h) and leaves "Refaire PopupMenuCompte" in
// AppState::TampRepText when an account moved, "" otherwise; Cancel (or
// Escape) changes nothing and leaves "".

#include "core/FicheCpte.h"
#include "ui/common/FenetreModale.h"

#include <QList>
#include <QPushButton>

class QListWidget;
class AppState;
class StaticText;

class WinReordCpte : public FenetreModale
{
    Q_OBJECT
public:
    // Shows the window over `comptes`, modal within `parent`, and returns once
    // it has closed, the table already in its new order. The result is the
    // permutation new → old: element k is the index, in the former order, of
    // the account now at k; empty when no account moved (Cancel, or OK with
    // the order unchanged). Whatever else the caller keeps per account (its
    // password-changed flags, the message list's account indexes) follows
    // with ReglesDialogues::SuivreOrdre or AnciensVersNouveaux.
    static QList<int> Montrer(QWidget *parent, QList<FicheCpte> &comptes, AppState &app);

    // The window built, not yet opened.
    WinReordCpte(QWidget *parent, QList<FicheCpte> &comptes, AppState &app);
    ~WinReordCpte() override;

    void Layout();
    void CreateControls();

    // --- controls ---
    QPushButton *PushButtonOk() const { return m_PushButtonOk; }
    QPushButton *PushButtonAnnul() const { return m_PushButtonAnnul; }
    StaticText *StaticTextGlissCptes() const { return m_StaticTextGlissCptes; }
    QListWidget *ListBoxUserCpte() const { return m_ListBoxUserCpte; }
    StaticText *LabBlockUI(int index) const;

    // --- handlers ---
    void PushButtonOk_Action();
    void PushButtonAnnul_Action();

    // After OK: the permutation new → old (empty when nothing moved).
    const QList<int> &Permutation() const { return m_permutation; }

protected:
    void Event_Open() override;

private:
    QList<FicheCpte> &m_comptes;
    AppState &m_app;
    QList<int> m_permutation;

    QPushButton *m_PushButtonOk = nullptr;
    QPushButton *m_PushButtonAnnul = nullptr;
    StaticText *m_StaticTextGlissCptes = nullptr;
    QListWidget *m_ListBoxUserCpte = nullptr;
};
