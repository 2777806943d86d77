#pragma once

// The account half of the preferences window, without any widget: one
// account of the table shown at a time (its incoming settings in the fields,
// its outgoing ones in the working copy TampSmtp), the input filters, the
// save-or-discard check and its commit, adding, deleting, renaming and
// reordering accounts. WinPrefs keeps the handlers' names and delegates here;
// tests drive it through a VueComptes of their own (or none) and fakes of
// ServicesComptes and platform::Ui().
//
// The fields are held here as values. As the toolkit does for a control,
// a value written by the program raises the control's own handler: a text
// its input filter, a check box its action when its value changes, the
// account pop-up its change handler when its selection changes. The window
// passes the user's own edits in through the *Saisi methods and shows what
// the program writes through VueComptes.

#include "ui/dialogs/TampSmtp.h"
#include "ui/prefs/ServicesComptes.h"
#include "ui/prefs/TableComptes.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The text fields whose handlers live here; the start-up password of the
// options half shares the short-text filter.
enum class Champ { UserEmail, UserNameIn, UserPassIn, PopServer, PortIn, SSLTypeIn, AppPassW };
inline constexpr int NbChamps = 7;
// The account's check boxes.
enum class Case { PassCrypt, SSLin, Include };
inline constexpr int NbCases = 3;

// What the window shows of the account half; each method does nothing by
// default.
class VueComptes
{
public:
    virtual ~VueComptes() = default;
    virtual void MontrerTexte(Champ, const QString &) {}
    virtual void MontrerCoche(Case, bool) {}
    virtual void ActiverSSLType(bool) {}
    // The pop-up's rows (none selected), then its selected row.
    virtual void MontrerLignes(const QStringList &) {}
    virtual void MontrerSelection(int) {}
    virtual void FocusCanvas() {}
};

class EditionComptes
{
public:
    EditionComptes(TableComptes &table, ServicesComptes &services);

    void SetVue(VueComptes *vue) { m_vue = vue; }
    TableComptes &Table() { return m_table; }

    // --- state ----------------------------------------------------------------
    // The index of the account shown, -1 while a handler rebuilds the pop-up
    // or moves its selection itself.
    qint16 TampIndex = 0;
    // The shown account's outgoing settings.
    TampSmtp Tamp;

    QString Texte(Champ c) const { return m_textes.at(int(c)); }
    bool Coche(Case c) const { return m_coches.at(int(c)); }
    bool SSLTypeActif() const { return m_sslTypeActif; }
    const QStringList &Lignes() const { return m_lignes; }
    int Selection() const { return m_selection; }
    // The account the fields show: TampIndex, or the pop-up's row while
    // TampIndex names none.
    int CompteMontre() const;

    // --- what the program writes (raising the controls' handlers) -------------
    void SetTexte(Champ c, const QString &texte);
    void SetCoche(Case c, bool coche);
    void SetSelection(int ligne);
    // The pop-up's rows made again from the account names, none selected.
    void RemplirPopup();

    // --- what the user does ---------------------------------------------------
    void TexteSaisi(Champ c, const QString &texte);
    void CocheSaisie(Case c, bool coche);
    void LigneChoisie(int ligne);

    // --- the opening ----------------------------------------------------------
    // TampIndex -1, the pop-up filled, one false change flag per account,
    // row 0 selected, account 0 shown. The window sets TampIndex to 0 at the
    // end of its opening.
    void Ouvrir();

    // --- handlers ---------------------------------------------------------------
    // The short-text filter: user name, password, server, start-up password.
    void EditFieldUserNameIn_TextChange(Champ c);
    void EditFieldUserEmail_TextChange();
    void EditFieldPortIn_TextChange();
    void EditFieldSSLTypeIn_TextChange();
    void CheckBoxSSLin_Action();
    void PopupMenuCompte_Change();
    // The up (30) and down (31) arrows move the account selection; never
    // consumes the key.
    bool CanvFocus_KeyDown(QChar key);
    void BevButtAdd_Action();
    void BevButtSupp_Action();
    void BevButtRenom_Action();
    void BevButtReord_Action();
    void BevButtWsmtp_Action(bool aideBulles);

    // --- methods ------------------------------------------------------------------
    // Shows account i in the fields and the working copy.
    void AffCpteChamps(int i);
    // The index guard: reports a TampIndex that differs from the pop-up's row.
    void VerifTampIndex();
    // The save-or-discard check of account `index`: true to go on.
    bool DiagSiModif(int index);
    // Another account than `index` (-1: none skipped) bears the name.
    bool VerifCpteExiste(int index, const QString &nom) const;
    // Another account than `index` has that user on that server.
    bool VerifUserExiste(int index, const QString &user, const QString &serveur) const;

    // The example values a new account starts from, and the signature.
    static QString AdresseExemple();
    static QString UtilisateurExemple();
    static QString ServeurExemple();
    // The account the only account is reset to.
    static FicheCpte CompteReinitialise();
    // `base` followed by the digits of n, `base` shortened first so that the
    // whole keeps to `max` characters (never cutting a character in two).
    static QString Numeroter(const QString &base, int n, int max);

private:
    void lancerFiltre(Champ c);
    void lancerAction(Case c);
    void commit(int index, const QString &email, const QString &user, const QString &pass, const QString &serveur,
                quint16 port, bool loginIn, bool passIn, bool loginOut, bool passOut);
    void effacerClefs(const QString &user, const QString &serveur, quint16 port);
    void montrerNouveau(int n, bool duplique);
    VueComptes &vue() { return m_vue ? *m_vue : m_vueVide; }

    TableComptes &m_table;
    ServicesComptes &m_services;
    VueComptes *m_vue = nullptr;
    VueComptes m_vueVide;

    std::array<QString, NbChamps> m_textes;
    std::array<bool, NbCases> m_coches{};
    bool m_sslTypeActif = false;
    QStringList m_lignes;
    int m_selection = -1;
};
