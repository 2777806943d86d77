/*
 * Classifies the rows of the message list and applies the state commands to them, using the
 * LignesMess store and a word automaton built from the block and let-pass lists. Classer builds a
 * row's searched text, either a header block from labels and record fields or the raw source read
 * as Latin 1. It runs the automaton over that text and, when VerifDest is set, checks the
 * recipients; with show it also builds the displayed text with its highlights. VerifierMessages
 * writes computed states and RevertMessages writes shown states; both then refresh the dot, sort
 * and recount through CompterMessages. CompterMessages resets the list when the counts disagree.
 */
#include "classify/ListeMessages.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "util/Fncts.h"
#include "util/Localisation.h"
#include "util/TexteAffiche.h"

#include <QLocale>

#include <algorithm>
#include <vector>

namespace {

const QString kFinLigne = QStringLiteral("\r\n");
const QString kErreur = QStringLiteral("Error ! Please contact the authors.");

// A header value of a message source: the rest of the first line that begins
// with `marque` (letter case ignored), with the lines that continue it when
// it stands in the header (a folded value), so that an address on a
// continuation line is still found. Position and length in the text; the
// position is 0 and the length 0 when there is none.
void ChampSource(QStringView texte, QStringView marque, qsizetype &pos, qsizetype &lng)
{
    // Both outputs are zeroed first, so every early return reports no value.
    pos = 0;
    lng = 0;
    const qsizetype n = texte.size();
    qsizetype de = 0;
    qsizetype i = -1;
    for (;;) {
        i = texte.indexOf(marque, de, Qt::CaseInsensitive);
        if (i < 0)
            return;
        // Only a match at the start of a line counts. "To: " inside "Reply-To: " follows a '-' and
        // is skipped.
        if (i == 0 || texte.at(i - 1) == u'\r' || texte.at(i - 1) == u'\n')
            break;
        de = i + 1;
    }
    // End of the header: the first empty line.
    qsizetype finEntete = n;
    // The header ends at the earliest of the three blank-line forms; with none found, the whole
    // text is header.
    for (QStringView vide : {QStringView(u"\r\n\r\n"), QStringView(u"\n\n"), QStringView(u"\r\r")}) {
        const qsizetype k = texte.indexOf(vide);
        if (k >= 0)
            finEntete = std::min(finEntete, k);
    }
    const qsizetype debut = i + marque.size();
    auto finDeLigne = [&](qsizetype a) {
        while (a < n && texte.at(a) != u'\r' && texte.at(a) != u'\n')
            ++a;
        return a;
    };
    qsizetype fin = finDeLigne(debut);
    // Folded lines are followed only for a match inside the header; a match in the body takes its
    // one line.
    if (i < finEntete) {
        for (;;) {
            qsizetype suite = fin;
            // CR LF, a lone LF and a lone CR each end a line.
            if (suite < n && texte.at(suite) == u'\r')
                ++suite;
            if (suite < n && texte.at(suite) == u'\n')
                ++suite;
            // A continuation line begins with a space or a tab. suite == fin means no line end
            // followed, which is the end of the text. "To: a@x,\r\n b@y\r\n" gives the value
            // "a@x,\r\n b@y", line break included.
            if (suite == fin || suite >= n || (texte.at(suite) != u' ' && texte.at(suite) != u'\t'))
                break;
            fin = finDeLigne(suite);
        }
    }
    pos = debut;
    lng = fin - debut;
}

QString Num(qint64 n)
{
    return QString::number(n);
}

} // namespace

AffichageMess AffichageMontre(const AffichageMess &a)
{
    // An uncut text comes back as is. Otherwise each highlight's ends are mapped through the
    // Coupe, a highlight left with no length is dropped, and the cursor is mapped like a start.
    const TexteAffiche::Coupe coupe(a.texte);
    if (!coupe.Coupee())
        return a;
    AffichageMess m;
    m.texte = coupe.Texte();
    m.gras = a.gras;
    m.surlignages.reserve(a.surlignages.size());
    for (const Surlignage &s : a.surlignages) {
        const qsizetype debut = coupe.Debut(s.debut);
        const qsizetype fin = coupe.Fin(s.debut + s.longueur);
        if (fin > debut)
            m.surlignages.append({debut, fin - debut, s.couleur});
    }
    m.curseur = coupe.Debut(a.curseur);
    return m;
}

void VueMess::MessageInterne(const QString &texte)
{
    platform::Ui().PlainMessage(texte);
}

// What one operation reads once for all its rows: the labels of the shown
// text (the catalogue's lookup is too dear to repeat for every row) and each
// account's own addresses.
struct ListeMessages::Libelles {
    QString date, de, a, cc, objet, taille, octets, pj, aucune;
    // These are mutable caches filled on first use by Adresses, so one Libelles per operation
    // reads each account's addresses once.
    mutable QList<QStringList> adresses;
    mutable QList<bool> adressesLues;

    const QStringList &Adresses(const ComptesMess &comptes, int compte) const
    {
        // Both lists grow to cover the index, and new entries are marked unread. The caller must
        // pass compte >= 0; Classer checks the range.
        if (adressesLues.size() <= compte) {
            adresses.resize(compte + 1);
            adressesLues.resize(compte + 1, false);
        }
        if (!adressesLues.at(compte)) {
            QStringList liste;
            // The addresses are lower-cased and split on spaces; empty pieces are skipped.
            for (const QString &a : comptes.UserEmail(compte).toLower().split(u' ', Qt::SkipEmptyParts))
                if (!classif::EntreeVide(a)) // the empty text is no address and is found nowhere
                    liste.append(a);
            adresses[compte] = liste;
            adressesLues[compte] = true;
        }
        return adresses.at(compte);
    }

    Libelles()
    {
        using namespace Localisation;
        date = Txt_Date();
        de = StText_Exped();
        a = StText_Destinat();
        cc = StText_DestCc();
        objet = StText_Objet();
        taille = Txt_Taille();
        octets = Txt_octets();
        pj = Txt_PiecesJointes();
        aucune = Txt_Aucune();
    }
};

ListeMessages::ListeMessages()
{
    // Without a source, the Date column's key is an invalid QDateTime.
    m_lignes.SetDateMess([this](qsizetype index) { return m_source ? m_source->DateMess(index) : QDateTime(); });
    m_dateLongue = [](const QDateTime &d) {
        const QLocale loc = QLocale::system();
        return loc.toString(d.date(), QLocale::LongFormat) + QStringLiteral("   ")
            + loc.toString(d.time(), QLocale::LongFormat);
    };
}

ListeMessages::~ListeMessages() = default;

void ListeMessages::SetVue(VueMess *vue)
{
    m_vue = vue;
}

void ListeMessages::SetDateLongue(std::function<QString(const QDateTime &)> format)
{
    m_dateLongue = std::move(format);
    // The cached date texts were made with the old format.
    m_dates.clear();
}

bool ListeMessages::MotsGras() const
{
    return AppSt() ? AppSt()->MotsGras : MotsGrasParDefaut;
}

void ListeMessages::AssurerAutomate()
{
    // The automaton is rebuilt only when either list's Version differs from the one it was last
    // built from.
    if (m_versionBloquer == m_bloquer.Version() && m_versionPasser == m_passer.Version())
        return;
    m_automate.Construire(m_bloquer.Entrees(), m_passer.Entrees());
    m_versionBloquer = m_bloquer.Version();
    m_versionPasser = m_passer.Version();
}

QString ListeMessages::DateTexte(qsizetype index, const QDateTime &date)
{
    // The cache is indexed by record index and grows on demand.
    if (index >= m_dates.size())
        m_dates.resize(index + 1);
    auto &[d, t] = m_dates[index];
    // QDateTime equality compares instants, so the time spec is compared too: the same instant in
    // another spec shows a different text.
    if (t.isNull() || d != date || d.timeSpec() != date.timeSpec()) {
        d = date;
        t = m_dateLongue ? m_dateLongue(date) : QString();
        // A null result is stored as an empty but non-null text, so isNull() still means "never
        // computed" and no recomputation happens.
        if (t.isNull())
            t = QStringLiteral("");
    }
    return t;
}

// ---------------------------------------------------------------------------
// Classification

ResultatClassif ListeMessages::isSpam(int row, bool show, bool fromSource, bool alternate)
{
    // One row gets its own labels; the loops call Classer with one Libelles shared by all rows.
    const Libelles lib;
    return Classer(row, show, fromSource, alternate, lib);
}

ResultatClassif ListeMessages::Classer(int row, bool show, bool fromSource, bool alternate, const Libelles &lib)
{
    ResultatClassif res;
    if (row < 0 || row >= m_lignes.ListCount()) {
        res.erreur = QStringLiteral("isSpam\nrow = ") + Num(row);
        return res;
    }
    const LigneMess &ligne = m_lignes.Row(row);
    bool ok = false;
    // ColNo holds the list number, so "5" gives record index 4.
    const qsizetype index = ligne.Cell[ColNo].toLongLong(&ok) - 1;
    FicheClassif fiche;
    if (!ok || index < 0 || !m_source || !m_source->Fiche(index, fiche)) {
        res.erreur = QStringLiteral("isSpam\nNo = ") + ligne.Cell[ColNo];
        return res;
    }
    const QStringList *adresses = nullptr;
    if (VerifDest) {
        const int compte = ligne.Cell[ColCpteIdx].toInt(&ok);
        if (!ok || !m_comptes || compte < 0 || compte >= m_comptes->NbComptes()) {
            res.erreur = QStringLiteral("isSpam\nCpteIdx = ") + ligne.Cell[ColCpteIdx];
            return res;
        }
        adresses = &lib.Adresses(*m_comptes, compte);
    }
    AssurerAutomate();

    // The searched text, as pieces one after the other.
    QStringView morceaux[24];
    // The header path adds at most 24 pieces (with a Cc line), so the array is then full. The
    // views point into lib, fiche, date, source and the row's cells, which all outlive the search.
    int nb = 0;
    qsizetype longueur = 0;
    auto ajouter = [&](QStringView m) {
        morceaux[nb++] = m;
        longueur += m.size();
    };
    QString source; // the source view's text
    QString date;
    QStringView to, cc;
    qsizetype posTo = 0, posCc = 0;
    if (!fromSource) {
        // The HTML body is used when the plain text is empty, or when alternate is asked and HTML
        // exists.
        const QString &corps = (fiche.EmailPText.isEmpty() || (alternate && !fiche.EmailTHtml.isEmpty()))
            ? fiche.EmailTHtml
            : fiche.EmailPText;
        date = DateTexte(index, fiche.EmailDate);
        to = fiche.EmailDestA;
        cc = fiche.EmailDestCC;
        ajouter(lib.date);
        ajouter(date);
        ajouter(kFinLigne);
        ajouter(lib.de);
        ajouter(ligne.Cell[ColDe]);
        ajouter(kFinLigne);
        ajouter(lib.a);
        // posTo and posCc are offsets in the joined text, the same text the display gets, so the
        // recipient highlights land on the To and Cc values.
        posTo = longueur;
        ajouter(to);
        ajouter(kFinLigne);
        if (!cc.isEmpty()) {
            ajouter(lib.cc);
            posCc = longueur;
            ajouter(cc);
            ajouter(kFinLigne);
        }
        ajouter(lib.objet);
        ajouter(ligne.Cell[ColObjet]);
        ajouter(kFinLigne);
        ajouter(lib.taille);
        ajouter(fiche.EmailTaille);
        ajouter(lib.octets);
        ajouter(kFinLigne);
        ajouter(lib.pj);
        ajouter(fiche.EmailPJ.isEmpty() ? QStringView(lib.aucune) : QStringView(fiche.EmailPJ));
        ajouter(kFinLigne);
        ajouter(kFinLigne);
        ajouter(corps);
    } else {
        // Every byte one character (ISO Latin 1), then the program's text.
        source = QString::fromLatin1(m_source->SourceMess(index, alternate));
        qsizetype l = 0;
        // Without a match the value is an empty view at offset 0.
        ChampSource(source, u"To: ", posTo, l);
        to = QStringView(source).mid(posTo, l);
        ChampSource(source, u"CC: ", posCc, l);
        cc = QStringView(source).mid(posCc, l);
        ajouter(source);
    }

    // Word search.
    if (!show) {
        classif::AutomateMots::Lecteur lecteur(m_automate);
        // Reading stops at the first let-pass word because it decides the state, so motBloque
        // reflects only the text read until then.
        for (int k = 0; k < nb && !lecteur.Passe(); ++k)
            lecteur.Lire(morceaux[k]);
        res.motPasse = lecteur.Passe();
        res.motBloque = lecteur.Bloque();
    } else {
        AffichageMess &aff = res.affichage;
        aff.gras = MotsGras();
        if (fromSource) {
            aff.texte = source;
        } else {
            aff.texte.reserve(longueur);
            for (int k = 0; k < nb; ++k)
                aff.texte += morceaux[k];
        }
        // Every occurrence, painted in the order block entry 0, let-pass
        // entry 0, block entry 1, let-pass entry 1 …, each entry's in the
        // order of the text: the occurrences found, ranked so (only they are
        // gathered, not one list per entry of the word lists).
        const int nbB = m_automate.NbBloquer();
        struct Trouvee {
            int rang;
            int id;
            qsizetype debut;
        };
        std::vector<Trouvee> trouvees;
        m_automate.Occurrences(aff.texte, [&](int id, qsizetype debut) {
            // The rank interleaves the lists. With nbB = 3, block id 1 gets rank 2 and id 4
            // (let-pass entry 1) gets rank 3.
            trouvees.push_back({id < nbB ? 2 * id : 2 * (id - nbB) + 1, id, debut});
        });
        std::stable_sort(trouvees.begin(), trouvees.end(),
                         [](const Trouvee &x, const Trouvee &y) { return x.rang < y.rang; });
        for (const Trouvee &t : trouvees) {
            const bool bloque = t.id < nbB;
            (bloque ? res.motBloque : res.motPasse) = true;
            aff.surlignages.append({t.debut, m_automate.Longueur(t.id), bloque ? CoulMotBloque : CoulMotPasse});
        }
        // The cursor goes to the start of the last highlight, the one of the highest-ranked entry.
        aff.curseur = aff.surlignages.isEmpty() ? 0 : aff.surlignages.constLast().debut;
    }
    // A let-pass word wins over a block word; with neither, the state is inco.
    res.etat = res.motPasse ? EtatConnu : (res.motBloque ? EtatSpam : EtatInco);

    // Recipient check: one of the account's own addresses among the To and
    // Cc values, else unwanted whatever the lists say.
    if (VerifDest) {
        bool trouve = false;
        for (const QString &adr : *adresses) {
            // To is searched first, and Cc only when To lacks the address. The first address found
            // ends the loop, and its highlight sits at the field's offset plus k.
            qsizetype k = to.indexOf(adr, 0, Qt::CaseInsensitive);
            qsizetype base = posTo;
            if (k < 0) {
                k = cc.indexOf(adr, 0, Qt::CaseInsensitive);
                base = posCc;
            }
            if (k >= 0) {
                trouve = true;
                if (show)
                    res.affichage.surlignages.append({base + k, adr.size(), CoulMotPasse});
                break;
            }
        }
        res.destOk = trouve;
        if (!trouve) {
            res.etat = EtatSpam;
            // With no own address found, the whole To value is painted in the block colour.
            if (show && !to.isEmpty())
                res.affichage.surlignages.append({posTo, to.size(), CoulMotBloque});
        }
        // With the check on, the cursor goes back to 0 whatever the words found.
        res.affichage.curseur = 0;
    }
    return res;
}

// ---------------------------------------------------------------------------
// State commands

qint16 ListeMessages::EtatApresCommande(const QString &ftm, qint16 affiche, qint16 calcule)
{
    auto est = [&](const char16_t *c) { return ftm.compare(QStringView(c), Qt::CaseInsensitive) == 0; };
    // "inco" toggles the state. A shown spam becomes connu if computed connu and inco otherwise,
    // and any other shown state becomes spam.
    if (est(u"inco")) {
        if (affiche == EtatSpam)
            return calcule == EtatConnu ? EtatConnu : EtatInco;
        return EtatSpam;
    }
    // "vrif" restores the computed state, or gives -1 when the computed key is unknown.
    if (est(u"vrif"))
        return (calcule >= EtatSpam && calcule <= EtatConnu) ? calcule : qint16(-1);
    if (est(u"spam"))
        return EtatSpam;
    if (est(u"connu"))
        return calcule == EtatConnu ? EtatConnu : EtatInco;
    if (est(u"insp"))
        return calcule == EtatConnu ? EtatConnu : EtatSpam;
    return -1;
}

void ListeMessages::RevertMessages(int lignesAfaire, const QString &ftm)
{
    const int n = std::min(NbTousMess, m_lignes.ListCount());
    // For a negative lignesAfaire this starts at -1. The loop sets it to the one selected row, and
    // a second selected row makes it -2.
    int ligneSelect = lignesAfaire >= 0 ? lignesAfaire : -1;
    {
        // All state writes of the loop reach the view as one CellsChanged.
        LignesMess::Lot lot(m_lignes);
        for (int r = 0; r < n; ++r) {
            bool arret = false;
            const bool agir = r == lignesAfaire || lignesAfaire == LignesToutes
                || (lignesAfaire == LignesChoisies && m_lignes.Selected(r));
            if (agir) {
                const qint16 affiche = CodeEtat(m_lignes.Cell(r, ColEtat));
                const qint16 calcule = CodeEtat(m_lignes.Cell(r, ColEtatCalc));
                const qint16 nouveau = EtatApresCommande(ftm, affiche, calcule);
                if (nouveau >= 0) {
                    m_lignes.SetEtat(r, nouveau);
                } else if (EtatApresCommande(ftm, EtatInco, EtatInco) < 0) {
                    Vue().MessageInterne(QStringLiteral("Error !\nPlease contact the authors.\n\nRevertMessages Ftm = ")
                                         + ftm);
                    arret = true;
                } else {
                    Vue().MessageInterne(
                        QStringLiteral("Error !\nPlease contact the authors.\n\nRevertMessages Cell(nNbre, 11) = ")
                        + m_lignes.Cell(r, ColEtatCalc));
                    arret = true;
                }
            }
            if (m_lignes.Selected(r)) {
                if (lignesAfaire < 0) {
                    ligneSelect = ligneSelect == -1 ? r : -2;
                } else if (r != lignesAfaire) {
                    Vue().MessageInterne(QStringLiteral("Error !\nPlease contact the authors.\nRevertMessages, should be "
                                                        "equal\nnNbre = %1\nLignesAfaire = %2\nLigneSelect = %2")
                                             .arg(r)
                                             .arg(lignesAfaire));
                }
            }
            if (arret)
                break;
        }
    }

    // With exactly one row known, the dot shows its shown state; otherwise the text is cleared and
    // the dot is grey.
    if (ligneSelect >= 0) {
        const QString cle = m_lignes.Cell(ligneSelect, ColEtat);
        const qint16 code = CodeEtat(cle);
        if (code < 0)
            Vue().MessageInterne(kErreur + QStringLiteral("\nRevertMessages Which Case CoulPtitRond ? = ") + cle);
        else
            PtitRond = code;
    } else {
        Vue().ViderTexte();
        PtitRond = EtatInco;
    }
    RefreshPtitRond();
    m_lignes.Sort();
    CompterMessages(true);
    // Purge stays available only while a spam row remains after the recount.
    Vue().ActiverPurger(NbSpam > 0);
}

void ListeMessages::VerifierMessages()
{
    // The interface is busy while the rows are classified; afterwards it is
    // as free as it was before (a modal window that called this keeps it busy).
    const bool drapAvant = Fncts::DrapMenu;
    // The flag is saved here and put back at the end, so a caller that had the menus locked keeps
    // them locked.
    Fncts::DrapMenu = false;
    Vue().EnableMenuBoutons();

    const int n = std::min(NbTousMess, m_lignes.ListCount());
    // Only the last selected row is shown and keeps its selection.
    const int dernierSel = m_lignes.LastSelected(n);
    const Libelles lib;
    qint16 etatSel = -1;
    bool erreurSignalee = false;
    {
        LignesMess::Lot lot(m_lignes);
        for (int j = 0; j < n; ++j) {
            // Only the last selected row is classified with show, which builds its display; the
            // others do the search alone.
            ResultatClassif res = Classer(j, j == dernierSel, false, false, lib);
            if (res.etat >= EtatSpam && res.etat <= EtatConnu) {
                // The result goes only to the computed key; the shown key changes only for the
                // last selected row, below.
                m_lignes.SetCell(j, ColEtatCalc, CleEtat(res.etat));
            } else if (!erreurSignalee) {
                // One box per reclassification: the cause is the same for
                // every row it hits.
                erreurSignalee = true;
                Vue().MessageInterne(kErreur
                                     + QStringLiteral("\nVerifierMessages Which case ? spam or connu or inconnu ?\n")
                                     + res.erreur);
            }
            if (j == dernierSel) {
                etatSel = res.etat;
                if (res.etat >= 0)
                    Vue().AfficherMessage(res.affichage);
            }
        }
        // The selection is reduced to the last selected row, and the Lot merges all flips into one
        // signal.
        for (int j = 0; j < n; ++j)
            m_lignes.SetSelected(j, false);
        if (dernierSel < 0) {
            PtitRond = EtatInco;
            Vue().ViderTexte();
        } else {
            m_lignes.SetSelected(dernierSel, true);
            if (etatSel < EtatSpam || etatSel > EtatConnu) {
                Vue().MessageInterne(kErreur + QStringLiteral("\nVerifierMessages Which Case CoulPtitRond ?\nr_lignSel = ")
                                     + Num(etatSel));
            } else {
                PtitRond = etatSel;
                m_lignes.SetEtat(dernierSel, etatSel);
            }
        }
    }
    RefreshPtitRond();
    m_lignes.Sort();
    CompterMessages(true);
    Fncts::DrapMenu = drapAvant;
    Vue().EnableMenuBoutons();
}

void ListeMessages::ClicMessage(int row, bool alt, bool ctrl)
{
    // -1 stands for a click on no row: the text is cleared, all rows are deselected and the dot
    // turns grey.
    if (row == -1) {
        Vue().ViderTexte();
        m_lignes.DeselectAll();
        PtitRond = EtatInco;
        RefreshPtitRond();
        return;
    }
    // alt searches the raw source, and ctrl uses the alternate body.
    const ResultatClassif res = isSpam(row, true, alt, ctrl);
    if (res.etat >= 0)
        Vue().AfficherMessage(res.affichage);
    else
        Vue().MessageInterne(kErreur + QStringLiteral("\nClicMessage\n") + res.erreur);
    // The dot follows the shown key ColEtat, not the state just computed.
    const QString cle = m_lignes.Cell(row, ColEtat);
    const qint16 code = CodeEtat(cle);
    if (code < 0)
        Vue().MessageInterne(kErreur + QStringLiteral("\nClicMessage Which Case CoulPtitRond ? ") + cle);
    else
        PtitRond = code;
    RefreshPtitRond();
}

bool ListeMessages::SiLignesSel(int row, bool onlyOne) const
{
    // Without onlyOne this is only a range test against NbTousMess.
    if (!onlyOne)
        return row >= 0 && row < NbTousMess;
    const int n = std::min(NbTousMess, m_lignes.ListCount());
    int nb = 0;
    // The loop stops at a second selected row; the answer is true for exactly one selected row
    // among the first n.
    for (int r = 0; r < n; ++r) {
        if (m_lignes.Selected(r) && ++nb > 1)
            return false;
    }
    return nb == 1;
}

void ListeMessages::CheckBoxVerifDest_Action(bool coche, bool initProg)
{
    VerifDest = coche;
    if (initProg)
        VerifierMessages();
}

bool ListeMessages::PoserEtatNouveau(int row, qint16 code)
{
    // An out-of-range code or row writes nothing and counts nothing.
    if (code < EtatSpam || code > EtatConnu || row < 0 || row >= m_lignes.ListCount())
        return false;
    // The shown and computed keys both take the code, sent as one notification. The matching
    // counter grows by one, without a recount.
    LignesMess::Lot lot(m_lignes);
    m_lignes.SetEtat(row, code);
    m_lignes.SetCell(row, ColEtatCalc, CleEtat(code));
    (code == EtatSpam ? NbSpam : (code == EtatInco ? NbInconnu : NbConnu)) += 1;
    return true;
}

// ---------------------------------------------------------------------------
// Counts and reset

void ListeMessages::CompterMessages(bool compter)
{
    // The accounts' counts are summed; negatives, such as the -1 set by ResetListe, are skipped.
    int tampNbre = 0;
    const int nbComptes = m_comptes ? m_comptes->NbComptes() : 0;
    for (int i = 0; i < nbComptes; ++i) {
        const int nb = m_comptes->NbMessage(i);
        if (nb > 0)
            tampNbre += nb;
    }
    // A nonzero NbTousMess must equal the sum, and a zero NbTousMess takes the sum.
    if (NbTousMess != 0 && NbTousMess != tampNbre)
        Vue().MessageInterne(kErreur + QStringLiteral("\nCompterMessages\nNbTousMess = ") + Num(NbTousMess)
                             + QStringLiteral("\nTampNbre = ") + Num(tampNbre));
    if (NbTousMess == 0)
        NbTousMess = tampNbre;
    // When the row count does not match, the program beeps three times, shows an error and resets
    // the whole list; nothing is counted.
    if (NbTousMess != m_lignes.ListCount()) {
        Fncts::BeepNbT(3);
        Vue().MessageInterne(kErreur + QStringLiteral("\nCompterMessages\nNbTotalMess = ") + Num(NbTousMess)
                             + QStringLiteral("\nListBoxMessages.ListCount = ") + Num(m_lignes.ListCount()));
        ResetListe(true);
        return;
    }
    if (!compter)
        return;
    // The counts are rebuilt from the shown keys; an unknown key beeps, shows an error and is
    // counted nowhere.
    NbSpam = NbInconnu = NbConnu = 0;
    for (int r = 0; r < NbTousMess; ++r) {
        const QString cle = m_lignes.Cell(r, ColEtat);
        switch (CodeEtat(cle)) {
        case EtatSpam:
            ++NbSpam;
            break;
        case EtatInco:
            ++NbInconnu;
            break;
        case EtatConnu:
            ++NbConnu;
            break;
        default:
            platform::Ui().Beep();
            Vue().MessageInterne(kErreur + QStringLiteral("\nCompterMessages\nWhich case ? = ") + cle
                                 + QStringLiteral(" ≠ spam or connu or inco ?"));
        }
    }
    Vue().AfficherNbSpam(Num(NbSpam) + Localisation::Txt_spam());
    // The help text reads "? : " and the inco count, CR LF, then "• : " and the connu count.
    Vue().AideNbSpam(QStringLiteral("? : ") + Num(NbInconnu) + kFinLigne + QStringLiteral("• : ") + Num(NbConnu));
}

void ListeMessages::ResetListe(bool razMem)
{
    if (razMem)
        NbTsMessMem = 0;
    NbTousMess = NbSpam = NbInconnu = NbConnu = 0;
    const int nbComptes = m_comptes ? m_comptes->NbComptes() : 0;
    for (int i = 0; i < nbComptes; ++i) {
        // Each account's count goes to -1, which the sum in CompterMessages skips.
        m_comptes->SetNbMessage(i, -1);
        if (Vue().CpteMessAffiche())
            Vue().RafraichirCpteMess(i, -1);
    }
    NoMessage = 0;
    m_lignes.DeleteAllRows();
    // The cached date texts are keyed by record index, and those indices start over.
    m_dates.clear();
    // The sort goes back to ColNo ascending; each setter signals only if its value changes.
    m_lignes.SetHeadingIndex(ColNo);
    m_lignes.SetColumnSortDirection(ColNo, 1);
    m_lignes.SetSortedColumn(ColNo);
    PtitRond = EtatInco;
    Vue().ViderTexte();
    RefreshPtitRond();
}

void ListeMessages::RefreshPtitRond()
{
    Vue().RedessinerPoint();
}

const QIcon *ListeMessages::CoulPtitRond(qint16 code)
{
    switch (code) {
    case EtatSpam:
        return Ressources::PtitPointRouge();
    case EtatInco:
        return Ressources::PtitPointGris();
    case EtatConnu:
        return Ressources::PtitPointVert();
    default:
        // An unknown code shows an error and returns null, so a caller must handle nullptr.
        Vue().MessageInterne(kErreur + QStringLiteral("\nCoulPtitRond Which Color? \nPtitRond = ") + Num(code));
        return nullptr;
    }
}
