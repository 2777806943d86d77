#pragma once

// The message list with its states, counters and classification, without
// any widget. The main window owns one `ListeMessages`, shows its rows
// (Lignes()) and its two word lists (Bloquer(), Passer()), and delegates its
// methods of the same names here: isSpam, RevertMessages, VerifierMessages,
// ClicMessage, SiLignesSel, CompterMessages, ResetListe, RefreshPtitRond and
// the handler of the recipient option.
//
// What the window must do in return (paint a message text with its coloured
// ranges, redraw the state dot, show the counts, enable its buttons) comes
// through `VueMess`; the message records and the accounts are read through
// `SourceMessages` and `ComptesMess`. Every call runs on the GUI thread.

#include "classify/Dico.h"
#include "classify/LignesMess.h"
#include "classify/RechercheMots.h"

#include <QByteArray>
#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QRgb>
#include <QString>

#include <functional>

// Colours of the shown message text.
inline constexpr QRgb CoulMotBloque = 0xFF0000; // block entries; the To value when no own address is found
inline constexpr QRgb CoulMotPasse = 0x00C800;  // let-pass entries; the own address found
inline constexpr QRgb CoulNoir = 0x000000;

// Row selectors of the state commands.
enum : int {
    LignesToutes = -1,   // every row
    LignesChoisies = -2, // every selected row
};

// What the classification reads of one message record (`FicheMess`).
struct FicheClassif {
    QString EmailTHtml;  // text drawn from the HTML body
    QString EmailPText;  // plain body
    QString EmailDestA;  // To value (unfolded)
    QString EmailDestCC; // Cc value (unfolded)
    QString EmailTaille; // size text
    QString EmailPJ;     // attachment names
    QDateTime EmailDate;
};

// Read access to the message records, by record index (the row's "No" - 1).
class SourceMessages
{
public:
    virtual ~SourceMessages() = default;
    // False when there is no record at that index.
    virtual bool Fiche(qsizetype index, FicheClassif &fiche) const = 0;
    // The bytes of the record's message object: its source, or with `brute`
    // its raw source (as received).
    virtual QByteArray SourceMess(qsizetype index, bool brute) const = 0;
    // The record's date; no date when there is no record at that index.
    virtual QDateTime DateMess(qsizetype index) const
    {
        FicheClassif fiche;
        return Fiche(index, fiche) ? fiche.EmailDate : QDateTime();
    }
};

// Read and write access to the account table (`FicheCpte`).
class ComptesMess
{
public:
    virtual ~ComptesMess() = default;
    virtual int NbComptes() const = 0;
    virtual QString UserEmail(int compte) const = 0; // own addresses separated by single blanks
    virtual int NbMessage(int compte) const = 0;     // -1 until counted
    virtual void SetNbMessage(int compte, int nb) = 0;
};

// A coloured range of the shown text (UTF-16 positions from 0); bold as well
// when the display's `gras` is set.
struct Surlignage {
    qsizetype debut = 0;
    qsizetype longueur = 0;
    QRgb couleur = CoulNoir;
};

// What a showing call puts into the message text area: the text, then the
// ranges painted in their order (where ranges overlap the later one wins),
// then the selection collapsed at `curseur` in black, bold off.
struct AffichageMess {
    QString texte;
    QList<Surlignage> surlignages;
    bool gras = false;
    qsizetype curseur = 0;
};

// What the text area shows of a display: the text cut as
// TexteAffiche::Coupe cuts it (a line at 5 000 characters, the whole at
// 100 000), the ranges and the cursor moved with the characters they cover;
// a range of which nothing is shown is left out.
AffichageMess AffichageMontre(const AffichageMess &a);

// The verdict of one call of isSpam.
struct ResultatClassif {
    qint16 etat = -1;   // 0 spam, 1 inco, 2 connu; -1 when the inputs could not be read
    QString erreur;     // why, when etat is -1
    AffichageMess affichage; // showing calls only
    // Whether each side matched (for tests and reports).
    bool motBloque = false;
    bool motPasse = false;
    bool destOk = true; // recipient check passed (or off)
};

// What the window does for the list; every method has a harmless default.
class VueMess
{
public:
    virtual ~VueMess() = default;
    // Puts a message into `TxtAreaSource` (scrolled to its first line).
    virtual void AfficherMessage(const AffichageMess &) {}
    // Empties `TxtAreaSource`.
    virtual void ViderTexte() {}
    // Invalidates the state dot now and once more on the next timer tick.
    virtual void RedessinerPoint() {}
    // The message-count window is meant to be shown (`BevButtAffCpteMess` down).
    virtual bool CpteMessAffiche() const { return false; }
    // `App.RefreshCpteMess` in list mode: line `compte` (-1 every line) shows `nb`.
    virtual void RafraichirCpteMess(int compte, int nb) {}
    // The details panel's spam label caption and its help tag. While the
    // retrieval worker is alive the window posts them as requests 11 and 12.
    virtual void AfficherNbSpam(const QString &) {}
    virtual void AideNbSpam(const QString &) {}
    // Enables the Purge button.
    virtual void ActiverPurger(bool) {}
    // `App.EnableMenuBoutons`.
    virtual void EnableMenuBoutons() {}
    // The plain message box of internal errors (request 0 while the retrieval
    // worker is alive). The default shows it through platform::Ui().
    virtual void MessageInterne(const QString &texte);
};

class ListeMessages
{
public:
    ListeMessages();
    ~ListeMessages();
    ListeMessages(const ListeMessages &) = delete;
    ListeMessages &operator=(const ListeMessages &) = delete;

    // --- what the list is made of ---
    LignesMess &Lignes() { return m_lignes; }
    const LignesMess &Lignes() const { return m_lignes; }
    Dico &Bloquer() { return m_bloquer; }
    Dico &Passer() { return m_passer; }
    int NbBloquer() const { return m_bloquer.Count(); }
    int NbPasser() const { return m_passer.Count(); }

    // Not owned; null until set (no record, no account, the default view).
    void SetSource(const SourceMessages *source) { m_source = source; }
    const SourceMessages *Source() const { return m_source; }
    void SetComptes(ComptesMess *comptes) { m_comptes = comptes; }
    void SetVue(VueMess *vue);
    // The long date with time of the labelled view (`Date_ft` long form with
    // time). The default uses the system locale's long date and long time
    // separated by three blanks.
    void SetDateLongue(std::function<QString(const QDateTime &)> format);

    // --- options ---
    // `CheckBoxVerifDest`: the recipient check is on (ticked at creation).
    bool VerifDest = true;
    // `App.MotsGras` is read from the application state at each call; tests
    // and windows without one may set this instead.
    bool MotsGrasParDefaut = false;

    // --- counters beside the list ---
    int NbTousMess = 0;
    int NbSpam = 0;
    int NbInconnu = 0;
    int NbConnu = 0;
    int NbTsMessMem = 0;
    int NoMessage = 0;
    qint16 PtitRond = EtatInco;

    // --- classification ---
    ResultatClassif isSpam(int row, bool show, bool fromSource, bool alternate);

    // --- the state commands ---
    // The new shown state of a row for a command, from its shown and computed
    // states (codes, -1 for a key that is none of the three); -1 for a
    // command that is none of "spam", "inco", "connu", "insp", "vrif", and for
    // "vrif" when the computed state is not a state.
    static qint16 EtatApresCommande(const QString &ftm, qint16 affiche, qint16 calcule);

    void RevertMessages(int lignesAfaire, const QString &ftm);
    void VerifierMessages();
    void ClicMessage(int row, bool alt, bool ctrl);
    bool SiLignesSel(int row, bool onlyOne) const;
    // The handler of `CheckBoxVerifDest`; `initProg`: start-up has ended.
    void CheckBoxVerifDest_Action(bool coche, bool initProg);

    // Writes the state the intake found for a new row: picture, shown and
    // computed keys, and one more in the matching counter. False (nothing
    // written) for a code that is none of 0, 1, 2.
    bool PoserEtatNouveau(int row, qint16 code);

    // --- the account table changed under the list ---
    // Accounts were removed, reset or reordered, or renamed: entry a of
    // `ancienVersNouveau` is the new index of the account that had index a,
    // -1 when its messages belong to no account any more (removed, or reset
    // to another account); `noms` are the account names by new index. The
    // rows of such accounts leave the list; the others take their account's
    // new index and name, and are numbered again from 1 in the new account
    // order, each account's rows in their former order: as a retrieval of
    // the accounts in their new order would have numbered them, which the
    // purge relies on. Rows naming no account leave too. Returns, for each
    // new list number n, the record index its message had (its former
    // "No" - 1): the caller keeps those records, in that order. The list is
    // sorted again with its settings and counted; with rows moved or gone the
    // selection and the shown message are dropped.
    QList<int> RenumeroterComptes(const QList<int> &ancienVersNouveau, const QStringList &noms);

    // --- counts and reset ---
    void CompterMessages(bool compter);
    void ResetListe(bool razMem);
    void RefreshPtitRond();

    // The dot picture of a state code (`CoulPtitRond`); null for another
    // code, after the internal error box.
    const QIcon *CoulPtitRond(qint16 code);

private:
    struct Libelles;
    ResultatClassif Classer(int row, bool show, bool fromSource, bool alternate, const Libelles &lib);
    void AssurerAutomate();
    QString DateTexte(qsizetype index, const QDateTime &date);
    bool MotsGras() const;
    VueMess &Vue() { return m_vue ? *m_vue : m_vueDefaut; }

    LignesMess m_lignes;
    Dico m_bloquer;
    Dico m_passer;
    const SourceMessages *m_source = nullptr;
    ComptesMess *m_comptes = nullptr;
    VueMess *m_vue = nullptr;
    VueMess m_vueDefaut;
    std::function<QString(const QDateTime &)> m_dateLongue;

    classif::AutomateMots m_automate;
    quint64 m_versionBloquer = 0;
    quint64 m_versionPasser = 0;

    // Long date texts by record index: formatting a date is the dearest step
    // of building a message's text, and the records do not change.
    QList<QPair<QDateTime, QString>> m_dates;
};
