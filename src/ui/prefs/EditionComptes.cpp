/*
 * Keeps the account-editing logic of the preferences apart from the widgets. It holds its own copy
 * of every field text, check state, popup line and selection, and calls vue() only to show them.
 * Set* calls are made by the code: they store, show, and run the filter or action. TexteSaisi,
 * CocheSaisie and LigneChoisie report user input and skip values that are unchanged. TampIndex is
 * the account whose fields are shown, or -1 while none is shown or while the list is being
 * rebuilt. Before another account is shown, DiagSiModif compares the fields and the SMTP working
 * copy Tamp with the stored record, and may commit them to the TableComptes. Keychain entries go
 * through ServicesComptes when a login changes or an account is deleted.
 */
#include "ui/prefs/EditionComptes.h"

#include "core/Validateurs.h"
#include "platform/UiServices.h"
#include "prefs/PrefsModel.h"
#include "prefs/Trousseau.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <algorithm>

namespace {

constexpr int LongTexteCourt = 60; // user name, password, server, start-up password
constexpr int LongEmail = 300;
constexpr int LongNom = 40;        // an account's name
constexpr quint16 PortPopDefaut = 110;
// The characters CanvFocus_KeyDown reads as moving the selection one line up or down.
constexpr QChar Haut(30);
constexpr QChar Bas(31);

const QString kTab = QStringLiteral("\t");

// Names, user names, servers and address lists are equal when they differ
// only in letter case.
bool Egal(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A number typed in a field, as a port.
quint16 PortDe(const QString &texte)
{
    // NombreChamp reads the number and VrifPort checks it, with 110 as the fallback it is given.
    return ReglesApp::VrifPort(ReglesApp::NombreChamp(texte), PortPopDefaut);
}

// A number typed in a field, as a type code: saturated to 16 bits.
qint16 CodeDe(const QString &texte)
{
    // Clamped before the cast: 70000 gives 32767 and -40000 gives -32768, with no wrap-around.
    return qint16(std::clamp<qint64>(ReglesApp::NombreChamp(texte), -32768, 32767));
}

// The address text as stored: line ends gone, blanks collapsed and trimmed.
QString EmailPropre(const QString &texte)
{
    return Fncts::PurgeTexte(texte, LongEmail, QString(), QStringLiteral(" "), true, true);
}

} // namespace

EditionComptes::EditionComptes(TableComptes &table, ServicesComptes &services) : m_table(table), m_services(services)
{
    // The port and type texts start with values their filters accept, and the popup starts with
    // one default line, selected.
    m_textes[int(Champ::PortIn)] = QStringLiteral("110");
    m_textes[int(Champ::SSLTypeIn)] = QStringLiteral("1");
    m_lignes = QStringList{Localisation::Txt_Compte_par_defaut()};
    m_selection = 0;
}

int EditionComptes::CompteMontre() const
{
    // The account in the fields while TampIndex is a valid index, otherwise the popup selection.
    return m_table.Valide(TampIndex) ? int(TampIndex) : m_selection;
}

// --- the controls ---------------------------------------------------------------------

void EditionComptes::SetTexte(Champ c, const QString &texte)
{
    m_textes[int(c)] = texte;
    // The view shows the text before it is filtered; a filter that changes it calls SetTexte again
    // with the clean text, and that second pass finds nothing left to change.
    vue().MontrerTexte(c, texte);
    lancerFiltre(c);
}

void EditionComptes::TexteSaisi(Champ c, const QString &texte)
{
    // Unchanged input, such as the view echoing a SetTexte, is ignored.
    if (m_textes.at(int(c)) == texte)
        return;
    m_textes[int(c)] = texte;
    lancerFiltre(c);
}

void EditionComptes::lancerFiltre(Champ c)
{
    switch (c) {
    case Champ::UserEmail:
        EditFieldUserEmail_TextChange();
        break;
    case Champ::PortIn:
        EditFieldPortIn_TextChange();
        break;
    case Champ::SSLTypeIn:
        EditFieldSSLTypeIn_TextChange();
        break;
    case Champ::UserNameIn:
    case Champ::UserPassIn:
    case Champ::PopServer:
    case Champ::AppPassW:
        // Four fields share one filter, each cleaning its own text.
        EditFieldUserNameIn_TextChange(c);
        break;
    }
}

void EditionComptes::SetCoche(Case c, bool coche)
{
    // The view is always updated, but the action runs only on a real change.
    const bool change = m_coches.at(int(c)) != coche;
    m_coches[int(c)] = coche;
    vue().MontrerCoche(c, coche);
    if (change)
        lancerAction(c);
}

void EditionComptes::CocheSaisie(Case c, bool coche)
{
    if (m_coches.at(int(c)) == coche)
        return;
    m_coches[int(c)] = coche;
    lancerAction(c);
}

void EditionComptes::lancerAction(Case c)
{
    if (c == Case::SSLin)
        CheckBoxSSLin_Action();
}

void EditionComptes::SetSelection(int ligne)
{
    // Any line outside the list becomes -1, no selection.
    if (ligne < -1 || ligne >= m_lignes.size())
        ligne = -1;
    const bool change = ligne != m_selection;
    m_selection = ligne;
    vue().MontrerSelection(ligne);
    if (change)
        PopupMenuCompte_Change();
}

void EditionComptes::LigneChoisie(int ligne)
{
    // A choice outside the list, or of the line already selected, is ignored.
    if (ligne < 0 || ligne >= m_lignes.size() || ligne == m_selection)
        return;
    m_selection = ligne;
    PopupMenuCompte_Change();
}

void EditionComptes::RemplirPopup()
{
    m_lignes.clear();
    for (const FicheCpte &c : m_table.Comptes())
        m_lignes.append(c.UserCpte);
    // Refilling clears the selection; callers set TampIndex to -1 first, so the change handler
    // this may start only moves the focus.
    const bool change = m_selection != -1;
    m_selection = -1;
    vue().MontrerLignes(m_lignes);
    if (change)
        PopupMenuCompte_Change();
}

// --- opening and showing an account ---------------------------------------------------------

void EditionComptes::Ouvrir()
{
    // TampIndex is -1 here, so the refill and the first selection start no save check.
    TampIndex = -1;
    RemplirPopup();
    m_table.InitFlags();
    SetSelection(0);
    AffCpteChamps(0);
}

void EditionComptes::AffCpteChamps(int i)
{
    // An invalid index leaves every field as it was.
    if (!m_table.Valide(i))
        return;
    const FicheCpte c = m_table.Compte(i);
    SetTexte(Champ::UserEmail, c.UserEmail);
    SetTexte(Champ::UserNameIn, c.UserNameIn);
    SetTexte(Champ::UserPassIn, c.UserPassIn);
    SetCoche(Case::PassCrypt, c.PassCrypt);
    SetTexte(Champ::PopServer, c.PopServer);
    SetTexte(Champ::PortIn, QString::number(c.PortEmail));
    // SSLin comes before SSLTypeIn: unchecking SSLin rewrites the type text, so the stored type
    // has to be set after it to be kept.
    SetCoche(Case::SSLin, c.SecureSLin);
    SetTexte(Champ::SSLTypeIn, QString::number(c.SSLTypeIn));
    SetCoche(Case::Include, c.Include);
    // Tamp, the outgoing-server working copy, is taken from the record with the fields.
    Tamp = TampSmtp::De(c);
}

// --- input filters ---------------------------------------------------------------------------

void EditionComptes::EditFieldUserNameIn_TextChange(Champ c)
{
    const QString &texte = m_textes.at(int(c));
    // Cleaned with a 60-character limit and tab as the filtered character; a difference beeps and
    // stores the clean text through SetTexte.
    const QString propre = Fncts::PurgeTexte(texte, LongTexteCourt, kTab, QString(), false, true);
    if (propre != texte) {
        platform::Ui().Beep();
        SetTexte(c, propre);
    }
}

void EditionComptes::EditFieldUserEmail_TextChange()
{
    const QString &texte = m_textes.at(int(Champ::UserEmail));
    const QString propre =
        Fncts::PurgeTexte(texte, LongEmail, QStringLiteral("\",\t"), QStringLiteral(" "), false, true);
    if (propre != texte) {
        platform::Ui().Beep();
        SetTexte(Champ::UserEmail, propre);
    }
}

void EditionComptes::EditFieldPortIn_TextChange()
{
    const QString &texte = m_textes.at(int(Champ::PortIn));
    const QString propre = ReglesApp::VrifPortTexte(texte, PortPopDefaut);
    if (propre != texte) {
        platform::Ui().Beep();
        SetTexte(Champ::PortIn, propre);
    }
}

void EditionComptes::EditFieldSSLTypeIn_TextChange()
{
    const QString &texte = m_textes.at(int(Champ::SSLTypeIn));
    const QString propre = ReglesApp::VrifSSLtypeTexte(texte);
    if (propre != texte) {
        platform::Ui().Beep();
        SetTexte(Champ::SSLTypeIn, propre);
    }
}

void EditionComptes::CheckBoxSSLin_Action()
{
    const bool ssl = Coche(Case::SSLin);
    // Unchecking disables the type field and sets its text to the code VrifSSLtype gives for -1.
    m_sslTypeActif = ssl;
    vue().ActiverSSLType(ssl);
    if (!ssl)
        SetTexte(Champ::SSLTypeIn, QString::number(ReglesApp::VrifSSLtype(-1)));
}

// --- switching accounts --------------------------------------------------------------------

void EditionComptes::PopupMenuCompte_Change()
{
    // Only while an account is shown: a refused save, or a cleared selection, puts the popup back
    // on TampIndex; otherwise the new selection becomes the shown account.
    if (TampIndex != -1) {
        // DiagSiModif returns true to go on (nothing changed, saved or discarded) and false to
        // stay.
        const bool remettre = m_selection < 0 || !DiagSiModif(TampIndex);
        if (remettre) {
            // The user stays on the account shown: the selection goes back
            // without a second check.
            const qint16 t = TampIndex;
            TampIndex = -1;
            SetSelection(t);
            TampIndex = t;
        } else {
            TampIndex = qint16(m_selection);
            AffCpteChamps(TampIndex);
        }
    }
    // The focus goes back to the canvas after every switch, kept or refused.
    vue().FocusCanvas();
}

bool EditionComptes::CanvFocus_KeyDown(QChar key)
{
    // Up stops at the first line and down at the last; neither moves anything when no line is
    // selected.
    if (key == Haut && m_selection > 0)
        SetSelection(m_selection - 1);
    else if (key == Bas && m_selection >= 0 && m_selection < m_lignes.size() - 1)
        SetSelection(m_selection + 1);
    // Returns false in every case.
    return false;
}

void EditionComptes::VerifTampIndex()
{
    // A consistency check: while an account is shown, the popup must be on it; otherwise both
    // values are shown in a message.
    if (TampIndex == m_selection)
        return;
    platform::Ui().PlainMessage(QStringLiteral("Error ! Please contact the authors.\nShould be =\nTampIndex = ")
                                + QString::number(TampIndex) + QStringLiteral("\nPopupMenuCompte.ListIndex = ")
                                + QString::number(m_selection));
}

// --- the save-or-discard check and the commit ----------------------------------------------

bool EditionComptes::DiagSiModif(int index)
{
    // An index outside the table needs no check and lets the switch go on.
    if (!m_table.Valide(index))
        return true;
    const FicheCpte c = m_table.Compte(index);
    // The address is compared in its stored form, so a change in blanks alone is not a change.
    const QString email = EmailPropre(Texte(Champ::UserEmail));
    const QString user = Texte(Champ::UserNameIn);
    const QString pass = Texte(Champ::UserPassIn);
    const QString serveur = Texte(Champ::PopServer);
    const quint16 port = PortDe(Texte(Champ::PortIn));

    // Passwords and the signature are compared exactly: a password whose
    // letter case was corrected is a new password.
    const bool loginIn = !Egal(user, c.UserNameIn) || !Egal(serveur, c.PopServer) || port != c.PortEmail;
    const bool passIn = pass != c.UserPassIn;
    const bool loginOut = !Egal(Tamp.WsmtpUserName, c.UserNameOut) || !Egal(Tamp.WsmtpSMTPserver, c.SmtpServer)
                          || Tamp.WsmtpPort != c.PortSmtp;
    const bool passOut = Tamp.WsmtpUserPass != c.UserPassOut;
    const bool change = loginIn || passIn || loginOut || passOut || !Egal(email, c.UserEmail)
                        || Coche(Case::SSLin) != c.SecureSLin
                        || ReglesApp::NombreChamp(Texte(Champ::SSLTypeIn)) != c.SSLTypeIn
                        || Coche(Case::PassCrypt) != c.PassCrypt || Coche(Case::Include) != c.Include
                        || Tamp.WsmtpSecureSL != c.SecureSLout || Tamp.WsmtpSSLType != c.SSLTypeOut
                        || Tamp.WsmtpSMTPMode != c.SmtpMode || Tamp.WsmtpAuthentif != c.Authentif
                        || Tamp.WsmtpSignatur != c.Signatur;
    // Nothing changed: the switch goes on without a dialog.
    if (!change)
        return true;

    platform::Ui().Beep();
    QString liste = email;
    // Stored addresses are separated by spaces, and ValidEmails gets them separated by commas:
    // "a@x b@y" becomes "a@x, b@y".
    liste.replace(QLatin1Char(' '), QStringLiteral(", "));
    // The port is not checked here: its filter keeps it within 0 to 65535,
    // and 0 (what an emptied field reads) is the user's to correct; a port
    // that no server answers on shows at the next retrieval.
    const bool invalide = !Fncts::ValidEmails(liste) || user.isEmpty() || pass.isEmpty() || serveur.isEmpty();
    if (invalide) {
        const qint16 r = Fncts::MyDialogBox(Localisation::Txt_EmailChamps_pas_valides(), QString(),
                                            Localisation::Btn_NePasEnreg(), Localisation::Btn_Annuler(), QString(),
                                            Fncts::IconeNote);
        // Invalid fields cannot be saved: the first button discards them and goes on, and cancel
        // stays on the account.
        return r == Fncts::ReponseAction;
    }

    qint16 r;
    // When another account already has this user on this server, saving is not offered, and the
    // first button is mapped to the third button's answer so the code below discards.
    if (VerifUserExiste(index, user, serveur)) {
        r = Fncts::MyDialogBox(Fncts::FracJoindre(Localisation::Txt_Params_changes_Annul_modif(), {c.UserCpte}),
                               QString(), Localisation::Btn_NePasEnreg(), Localisation::Btn_Annuler(), QString(),
                               Fncts::IconeNote);
        // Its action is not to save.
        if (r == Fncts::ReponseAction)
            r = Fncts::ReponseAutre;
    } else {
        r = Fncts::MyDialogBox(Fncts::FracJoindre(Localisation::Txt_Params_changes_Enreg_modif(), {c.UserCpte}),
                               QString(), Localisation::Btn_Enreg(), Localisation::Btn_Annuler(),
                               Localisation::Btn_NePasEnreg(), Fncts::IconeNote);
    }
    // Only the save button commits; any answer other than cancel goes on without saving.
    if (r == Fncts::ReponseAction) {
        commit(index, email, user, pass, serveur, port, loginIn, passIn, loginOut, passOut);
        return true;
    }
    return r != Fncts::ReponseAnnuler;
}

void EditionComptes::effacerClefs(const QString &user, const QString &serveur, quint16 port)
{
    // No key name is made from an empty user or server.
    if (user.isEmpty() || serveur.isEmpty())
        return;
    // Both key names of that login, the false and the true form, are removed.
    m_services.EffAppKey(Prefs::NomClefTrousseau(user, serveur, port, false));
    m_services.EffAppKey(Prefs::NomClefTrousseau(user, serveur, port, true));
}

void EditionComptes::commit(int index, const QString &email, const QString &user, const QString &pass,
                            const QString &serveur, quint16 port, bool loginIn, bool passIn, bool loginOut,
                            bool passOut)
{
    FicheCpte c = m_table.Compte(index);
    // The names of the logins being replaced, made of the stored values.
    if (loginIn)
        effacerClefs(c.UserNameIn, c.PopServer, c.PortEmail);
    // A changed login or password marks the account's incoming password as changed; the outgoing
    // one is marked the same way below.
    if (loginIn || passIn)
        m_table.UserPassInChgt[index] = true;
    if (loginOut)
        effacerClefs(c.UserNameOut, c.SmtpServer, c.PortSmtp);
    if (loginOut || passOut)
        m_table.UserPassOutChgt[index] = true;

    c.UserEmail = email;
    c.UserNameIn = user;
    // A new password drops the stored form in PassInStocke; an unchanged one keeps it.
    if (c.UserPassIn != pass)
        c.PassInStocke.clear();
    c.UserPassIn = pass;
    c.PassCrypt = Coche(Case::PassCrypt);
    c.PopServer = serveur;
    c.PortEmail = port;
    c.SecureSLin = Coche(Case::SSLin);
    c.SSLTypeIn = CodeDe(Texte(Champ::SSLTypeIn));
    c.Include = Coche(Case::Include);
    // Compared before Tamp.Vers overwrites UserPassOut, so a new outgoing password drops
    // PassOutStocke.
    if (c.UserPassOut != Tamp.WsmtpUserPass)
        c.PassOutStocke.clear();
    Tamp.Vers(c);
    m_table.Ecrire(index, c);
}

bool EditionComptes::VerifCpteExiste(int index, const QString &nom) const
{
    // The name check ignores letter case and skips index; -1 checks against every account.
    for (int i = 0; i < m_table.Nombre(); ++i)
        if (i != index && Egal(nom, m_table.Compte(i).UserCpte))
            return true;
    return false;
}

bool EditionComptes::VerifUserExiste(int index, const QString &user, const QString &serveur) const
{
    for (int i = 0; i < m_table.Nombre(); ++i) {
        const FicheCpte &c = m_table.Compte(i);
        if (i != index && Egal(user, c.UserNameIn) && Egal(serveur, c.PopServer))
            return true;
    }
    return false;
}

// --- adding -----------------------------------------------------------------------------------

QString EditionComptes::AdresseExemple()
{
    // The example values come from the default account with an empty name.
    return Prefs::CompteDefaut(QString()).UserEmail;
}

QString EditionComptes::UtilisateurExemple()
{
    return Prefs::CompteDefaut(QString()).UserNameIn;
}

QString EditionComptes::ServeurExemple()
{
    return Prefs::CompteDefaut(QString()).PopServer;
}

FicheCpte EditionComptes::CompteReinitialise()
{
    // The default account with the localised default name, the type and SMTP codes VrifSSLtype and
    // VrifSMTPmode give for -1, and NbMessage -1.
    FicheCpte c = Prefs::CompteDefaut(Localisation::Txt_Compte_par_defaut());
    c.SSLTypeIn = ReglesApp::VrifSSLtype(-1);
    c.SSLTypeOut = ReglesApp::VrifSSLtype(-1);
    c.SmtpMode = ReglesApp::VrifSMTPmode(-1);
    c.NbMessage = -1;
    return c;
}

// Fits base plus the number into max characters, e.g. base "user", n 12 and max 60 give "user12";
// a 59-character base keeps its first 58 and ends in "12", 60 in all. A cut that would split a
// surrogate pair moves one character earlier.
QString EditionComptes::Numeroter(const QString &base, int n, int max)
{
    const QString chiffres = QString::number(n);
    qsizetype garder = std::max<qsizetype>(0, max - chiffres.size());
    if (garder < base.size()) {
        if (garder > 0 && base.at(garder - 1).isHighSurrogate())
            --garder;
        return base.left(garder) + chiffres;
    }
    return base + chiffres;
}

void EditionComptes::BevButtAdd_Action()
{
    VerifTampIndex();
    // At the account limit the add stops after three beeps and a message.
    if (m_table.Nombre() >= TableComptes::MaxComptes) {
        Fncts::BeepNbT(3);
        platform::Ui().PlainMessage(QStringLiteral("Error ! Please contact the authors.\nWinPref, 1000 Accounts max!"));
        return;
    }
    // The keys are read once, before any dialog.
    const bool duplique = m_services.ToucheRaccourci() || m_services.ToucheAlt();
    // The shown account's pending changes are settled first; a cancel stops the add.
    if (!DiagSiModif(CompteMontre()))
        return;

    const QString base = Localisation::Txt_Nouv_Cpte();
    int n = m_table.Nombre();
    // Counts up from the number of accounts plus one until the name is free: with 3 accounts and
    // base+"4" taken, base+"5" is offered.
    do
        ++n;
    while (VerifCpteExiste(-1, base + QString::number(n)));
    // The dialog keeps a name to 40 characters without tab or line end;
    // what comes back is held to that all the same.
    const QString nom = Fncts::PurgeTexte(m_services.NomCompte(base + QString::number(n), Localisation::Btn_Creer_Cpte()),
                                          LongNom, kTab, QString(), false, true);
    // An empty name, including a cancelled dialog, creates nothing.
    if (nom.isEmpty())
        return;
    if (VerifCpteExiste(-1, nom)) {
        platform::Ui().Beep();
        Fncts::MyDialogBox(Localisation::Txt_Cpte_existe_Pas_cree(), QString(), Localisation::Btn_Annuler(), QString(),
                           QString(), Fncts::IconeNote);
        return;
    }
    // TampIndex is -1 from here, so the selection changes below start no save check.
    TampIndex = -1;

    // With the shortcut key or Alt held, the new account copies the shown fields; otherwise it
    // starts from the example values.
    const QString e = duplique ? Texte(Champ::UserEmail) : AdresseExemple();
    const QString u = duplique ? Texte(Champ::UserNameIn) : UtilisateurExemple();
    const QString s = duplique ? Texte(Champ::PopServer) : ServeurExemple();
    // The number goes after a name shortened to leave it room, so the field
    // keeps it; and no account has that user on that server, the source
    // account included.
    int m = 0;
    QString userNum;
    // m counts from 1 until no account has the numbered user on that server; the address gets the
    // same number.
    do
        userNum = Numeroter(u, ++m, LongTexteCourt);
    while (VerifUserExiste(-1, userNum, s));

    FicheCpte c;
    c.UserCpte = nom;
    c.UserEmail = Numeroter(e, m, LongEmail);
    c.UserNameIn = userNum;
    c.PopServer = s;
    // A duplicate also copies the password, the flags, the port, the type and the outgoing
    // settings in Tamp.
    if (duplique) {
        c.UserPassIn = Texte(Champ::UserPassIn);
        c.PassCrypt = Coche(Case::PassCrypt);
        c.PortEmail = PortDe(Texte(Champ::PortIn));
        c.SecureSLin = Coche(Case::SSLin);
        c.SSLTypeIn = CodeDe(Texte(Champ::SSLTypeIn));
        c.Include = Coche(Case::Include);
        Tamp.Vers(c);
    } else {
        const FicheCpte d = CompteReinitialise();
        c.UserPassIn.clear();
        c.PassCrypt = false;
        c.PortEmail = d.PortEmail;
        c.SecureSLin = false;
        c.SSLTypeIn = d.SSLTypeIn;
        c.Include = true;
        // The outgoing settings come from the reset default account.
        TampSmtp::De(d).Vers(c);
    }
    c.NbMessage = -1;
    // If Ajouter refuses the account, the list and the selection stay as they were.
    if (!m_table.Ajouter(c))
        return;

    const int nouveau = m_table.Nombre() - 1;
    // The line is appended rather than refilled, so the current selection stays and no change
    // handler runs before SetSelection below.
    m_lignes.append(m_table.Compte(nouveau).UserCpte);
    vue().MontrerLignes(m_lignes);
    vue().MontrerSelection(m_selection);
    // The fields are filled before SetSelection, which skips the save check because TampIndex is
    // -1; the new account then becomes the shown one.
    montrerNouveau(nouveau, duplique);
    SetSelection(nouveau);
    TampIndex = qint16(nouveau);
}

void EditionComptes::montrerNouveau(int n, bool duplique)
{
    // A new account from the examples shows every field from its record.
    if (!duplique) {
        AffCpteChamps(n);
        return;
    }
    // The other fields and the working copy already hold what was copied.
    const FicheCpte c = m_table.Compte(n);
    SetTexte(Champ::UserEmail, c.UserEmail);
    SetTexte(Champ::UserNameIn, c.UserNameIn);
}

// --- deleting ---------------------------------------------------------------------------------

void EditionComptes::BevButtSupp_Action()
{
    VerifTampIndex();
    platform::Ui().Beep();
    const int k = CompteMontre();
    if (!m_table.Valide(k))
        return;
    // "Annuler" is the default answer, and Escape or a close give it too:
    // only a click on "Supprimer" deletes.
    const qint16 r = Fncts::MyDialogBox(
        Fncts::FracJoindre(Localisation::Txt_Etes_vous_sur_supprimer_cpte(), {m_table.Compte(k).UserCpte}), QString(),
        Localisation::Btn_Annuler(), Localisation::Btn_Supp(), QString(), Fncts::IconeNote, nullptr,
        Fncts::ReponseAction);
    // Annuler is the first button and Supprimer the second, so ReponseAnnuler here is the
    // Supprimer answer.
    if (r != Fncts::ReponseAnnuler)
        return;

    // s keeps the shown index, which picks the account shown after the deletion.
    const int s = TampIndex;
    TampIndex = -1;
    const FicheCpte c = m_table.Compte(k);
    effacerClefs(c.UserNameIn, c.PopServer, c.PortEmail);
    effacerClefs(c.UserNameOut, c.SmtpServer, c.PortSmtp);
    // The last account is reset to the defaults instead of removed, so the table always keeps one
    // account.
    if (m_table.Nombre() == 1)
        m_table.Reinitialiser(k, CompteReinitialise());
    else
        m_table.Supprimer(k);

    RemplirPopup();
    // Shows the account before the deleted one: deleting index 3 shows 2, and deleting 0 shows 0.
    const int d = std::clamp(s - 1, 0, m_table.Nombre() - 1);
    SetSelection(d);
    AffCpteChamps(d);
    TampIndex = qint16(d);
}

// --- renaming ---------------------------------------------------------------------------------

void EditionComptes::BevButtRenom_Action()
{
    VerifTampIndex();
    const int k = CompteMontre();
    if (!m_table.Valide(k))
        return;
    const QString nom = Fncts::PurgeTexte(m_services.NomCompte(m_table.Compte(k).UserCpte, Localisation::Btn_Renomm_Cpte()),
                                          LongNom, kTab, QString(), false, true);
    if (nom.isEmpty())
        return;
    // Every other account is checked, so keeping the same name, or changing only its letter case,
    // is allowed.
    if (VerifCpteExiste(k, nom)) {
        platform::Ui().Beep();
        Fncts::MyDialogBox(Localisation::Txt_Cpte_existe_Pas_renomme(), QString(), Localisation::Btn_Annuler(),
                           QString(), QString(), Fncts::IconeNote);
        return;
    }
    // The popup is refilled with TampIndex at -1, and the renamed account is then selected and
    // shown again.
    m_table.Renommer(k, nom);
    TampIndex = -1;
    RemplirPopup();
    SetSelection(k);
    TampIndex = qint16(k);
}

// --- reordering -------------------------------------------------------------------------------

void EditionComptes::BevButtReord_Action()
{
    VerifTampIndex();
    const int montre = CompteMontre();
    // The returned list gives, at each new position, the old index of the account placed there; an
    // empty list means no reordering.
    const QList<int> ordre = m_services.OrdreComptes(m_table.Comptes());
    if (ordre.isEmpty())
        return;
    bool change = false;
    // A list that keeps every account in place changes nothing.
    for (int p = 0; p < ordre.size(); ++p)
        change = change || ordre.at(p) != p;
    if (!change)
        return;
    // Permuter refuses a list that is not an order of the accounts and leaves the table as it is.
    if (!m_table.Permuter(ordre)) {
        platform::Ui().PlainMessage(QStringLiteral("Error ! Please contact the authors.\nReorderCpte, not an order of the accounts."));
        return;
    }
    TampIndex = -1;
    RemplirPopup();
    // The account shown is found at its new index, not by its name.
    TampIndex = qint16(std::max<qsizetype>(0, ordre.indexOf(montre)));
    // For the order {2, 0, 1}, account 0 shown before is selected at index 1; an index missing
    // from the list gives 0.
    SetSelection(TampIndex);
}

// --- the outgoing server ------------------------------------------------------------------------

void EditionComptes::BevButtWsmtp_Action(bool aideBulles)
{
    // Tamp, the working copy that DiagSiModif compares and commit writes, goes to the
    // outgoing-server dialog with the incoming user and password fields.
    m_services.ServeurEnvoi(Tamp, aideBulles, Texte(Champ::UserNameIn), Texte(Champ::UserPassIn));
}
