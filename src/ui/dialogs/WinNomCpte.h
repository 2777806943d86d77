#pragma once

// The account-name dialog: asks for the name of a new or renamed account. A
// sheet of the preferences window (300 x 123, no title, no close box). The
// name travels through the hand-over text AppState::TampRepText: it holds the
// proposed name when the dialog opens and, once it has closed, the chosen
// name (1 to 40 characters, no TAB or line end, blanks kept) or "" when the
// user cancelled. Whether another account bears the name is the caller's
// business.

#include "ui/common/FenetreModale.h"

#include <QPushButton>

class AppState;
class StaticText;
class TextField;

class WinNomCpte : public FenetreModale
{
    Q_OBJECT
public:
    // Writes `nomActuel` into app.TampRepText, shows the dialog modal within
    // `parent` with `titre` as the caption of its OK button (Btn_Creer_Cpte
    // when adding, Btn_Renomm_Cpte when renaming; empty keeps
    // Btn_Renomm_Cpte), and returns once it has closed: true when a name was
    // chosen (it is then in app.TampRepText), false when cancelled
    // (app.TampRepText is "").
    static bool Demander(QWidget *parent, const QString &titre, const QString &nomActuel, AppState &app);

    // The dialog built, not yet opened.
    WinNomCpte(QWidget *parent, AppState &app);
    ~WinNomCpte() override;

    void Layout();
    void CreateControls();

    // --- controls ---
    QPushButton *PushButtonOk() const { return m_PushButtonOk; }
    QPushButton *PushButtonAnnul() const { return m_PushButtonAnnul; }
    StaticText *StaticTextSaisirNomCpte() const { return m_StaticTextSaisirNomCpte; }
    TextField *EditFieldUserCpte() const { return m_EditFieldUserCpte; }
    StaticText *LabBlockUI(int index) const;

    // --- handlers ---
    void PushButtonOk_Action();
    void EditFieldUserCpte_TextChange(const QString &texte);
    // The cancel shared with the reordering window: the hand-over text
    // emptied, the window let go and closed.
    static void PushButtonAnnul_Action(FenetreModale *fenetre, AppState &app);

protected:
    void Event_Open() override;

private:
    AppState &m_app;
    bool m_nomChoisi = false; // closed by OK with a name
    QPushButton *m_PushButtonOk = nullptr;
    QPushButton *m_PushButtonAnnul = nullptr;
    StaticText *m_StaticTextSaisirNomCpte = nullptr;
    TextField *m_EditFieldUserCpte = nullptr;
};
