// The main window as the message list's view, and the handlers of the list,
// of the message text and its links, of the state buttons and of the word
// lists. What a click, a key or a button means is decided by RouteurMess;
// the states, the classification and the word lists live in the list
// (classify/); the window carries out their answers.
#include "ui/main/WinMain.h"

#include "classify/TriMess.h"
#include "core/AppState.h"
#include "core/Fncts.h"
#include "platform/UiServices.h"
#include "ui/main/FenetresApp.h"
#include "ui/main/LienTexte.h"
#include "ui/main/ReglesWinMain.h"
#include "ui/main/VuesListes.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>
#include <QUrl>

#include <algorithm>

namespace {

const QString kItemLien = QStringLiteral("www @");

// The selected text of a text area as typed: its paragraph breaks as line ends.
QString texteChoisi(const QTextEdit *zone)
{
    QString t = zone->textCursor().selectedText();
    t.replace(QChar::ParagraphSeparator, u'\n');
    t.replace(QChar::LineSeparator, u'\n');
    return t;
}

// Scrolls a word list so that `row` is its first visible row; a row past the
// end shows the end.
void defilerMots(ListBox *liste, int row)
{
    QAbstractItemModel *m = liste->model();
    if (!m || m->rowCount() == 0 || row < 0)
        return;
    if (row >= m->rowCount())
        liste->scrollToBottom();
    else
        liste->scrollTo(m->index(row, 0), QAbstractItemView::PositionAtTop);
}

} // namespace

// --- the list's view ----------------------------------------------------------------

void WinMain::AfficherMessage(const AffichageMess &message)
{
    // Plain text only: a message is never handed to a rich-text renderer.
    // The found words are coloured through a cursor. The old text's removal,
    // the new text and its colours are one edit, so that the area lays the
    // message out once (setPlainText would lay out the emptied area, then the
    // text, then the coloured lines again). A huge field is shown cut: its
    // layout would hold the window for seconds.
    const AffichageMess a = AffichageMontre(message);
    QTextEdit *zone = m_TxtAreaSource;
    const ReglesWinMain::PositionsTexte positions(a.texte);
    QTextCursor c(zone->document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    // Nothing of the previous message's colours stays on the emptied area.
    c.setBlockCharFormat(QTextCharFormat());
    c.setBlockFormat(QTextBlockFormat());
    c.insertText(a.texte, QTextCharFormat());
    for (const Surlignage &s : a.surlignages) {
        const qsizetype debut = positions.Document(s.debut);
        const qsizetype fin = positions.Document(s.debut + s.longueur);
        if (fin <= debut)
            continue;
        c.setPosition(int(debut));
        c.setPosition(int(fin), QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setForeground(QColor::fromRgb(s.couleur));
        if (a.gras)
            f.setFontWeight(QFont::Bold);
        c.mergeCharFormat(f);
    }
    c.endEditBlock();
    QTextCursor fin(zone->document());
    fin.setPosition(int(positions.Document(a.curseur)));
    zone->setTextCursor(fin);
    zone->verticalScrollBar()->setValue(0);
}

void WinMain::ViderTexte()
{
    m_TxtAreaSource->clear();
}

void WinMain::RedessinerPoint()
{
    // Now and once more on the dot's timer; neither when the dot would show
    // the picture it shows.
    if (clePoint() == m_pointPeint)
        return;
    m_CanvPtitRond->update();
    m_TimerPtitRond->start();
}

bool WinMain::CpteMessAffiche() const
{
    return m_BevButtAffCpteMess->Value();
}

void WinMain::RafraichirCpteMess(int compte, int nb)
{
    FenApp().RefreshCpteMess(qint16(compte), qint16(std::clamp(nb, -1, 32767)), true);
}

void WinMain::AfficherNbSpam(const QString &texte)
{
    FenApp().WinDetails_AffNbSpam(texte);
}

void WinMain::AideNbSpam(const QString &texte)
{
    FenApp().WinDetails_AideNbSpam(texte);
}

void WinMain::ActiverPurger(bool on)
{
    m_BevButtPurger->setEnabled(on);
}

void WinMain::EnableMenuBoutons()
{
    AppliquerMenuItems();
    AppliquerBoutons();
}

// --- the list's operations ---------------------------------------------------------

void WinMain::RevertMessages(qint16 lignesAfaire, const QString &ftm)
{
    m_liste.RevertMessages(lignesAfaire, ftm);
}

void WinMain::VerifierMessages()
{
    m_liste.VerifierMessages();
}

void WinMain::ClicMessage(qint16 row, bool alt, bool ctrl)
{
    m_liste.ClicMessage(row, alt, ctrl);
}

bool WinMain::SiLignesSel(qint16 row, bool onlyOne) const
{
    return m_liste.SiLignesSel(row, onlyOne);
}

void WinMain::RefreshPtitRond()
{
    m_liste.RefreshPtitRond();
}

// --- clicks, keys and buttons --------------------------------------------------------

RouteurMess::Contexte WinMain::contexte(Qt::KeyboardModifiers modifs) const
{
    RouteurMess::Contexte c;
    c.libre = Fncts::DrapMenu;
    c.nbTousMess = m_liste.NbTousMess;
    const LignesMess &l = m_liste.Lignes();
    const int n = std::min(m_liste.NbTousMess, l.ListCount());
    for (int r = 0; r < n; ++r)
        if (l.Selected(r))
            c.choisies.append(r);
    c.shift = modifs.testFlag(Qt::ShiftModifier);
    c.ctrl = modifs.testFlag(Qt::ControlModifier);
    c.alt = modifs.testFlag(Qt::AltModifier);
    return c;
}

bool WinMain::executer(const RouteurMess::Decision &d)
{
    using RouteurMess::Geste;
    switch (d.geste) {
    case Geste::Rien:
        return false;
    case Geste::Bip:
        platform::Ui().Beep();
        return false;
    case Geste::Commande:
        RevertMessages(qint16(d.portee), d.commande);
        return true;
    case Geste::Montrer:
        ClicMessage(qint16(d.ligne), d.source, d.alternatif);
        return true;
    case Geste::PointEtBip:
        RefreshPtitRond();
        platform::Ui().Beep();
        return false;
    }
    return false;
}

void WinMain::route(RouteurMess::Entree entree)
{
    // The modifier keys as the keyboard has them at the press.
    executer(RouteurMess::Router(entree, contexte(QGuiApplication::queryKeyboardModifiers())));
}

int WinMain::ListBoxMessages_CompareRows(const TriMess::ClesTri &cles, int row1, int row2, int column)
{
    // Only a run holds the rows in their number order: the retrieval appends
    // rows at the end and the purge reads them by position. Any other busy
    // time (a modal window, a reclassification under way) sorts by the
    // list's column, so that the list never stands in number order under
    // another heading once the interface is free again.
    const bool libre = !(BtnReleverMessOn || BtnSupprMessOn);
    return TriMess::CompareRows(cles, row1, row2, m_liste.Lignes().ColumnSortDirection(column), libre);
}

bool WinMain::ListBoxMessages_CellClick(int row, int, int, int)
{
    RouteurMess::Contexte c = contexte(QGuiApplication::queryKeyboardModifiers());
    c.contextuel = QGuiApplication::mouseButtons().testFlag(Qt::RightButton);
    c.ligne = row;
    executer(RouteurMess::Router(RouteurMess::Entree::Clic, c));
    // The list selects the row as usual, also after a refused click.
    return false;
}

void WinMain::ListBoxMessages_DoubleClick()
{
    route(RouteurMess::Entree::DoubleClic);
}

bool WinMain::ListBoxMessages_KeyDown(QKeyEvent *key)
{
    const RouteurMess::Entree entree = RouteurMess::DeTouche(key->key(), key->text());
    const RouteurMess::Contexte c = contexte(key->modifiers());
    const RouteurMess::Decision d = RouteurMess::Router(entree, c);
    if (!executer(d))
        return false;
    if (d.geste == RouteurMess::Geste::Montrer && !c.shift) {
        // The row shown becomes the selected one, so that what the list
        // selects and what the text shows agree (also from several selected
        // rows, where the list itself would move from its current row).
        m_ListBoxMessages->AllerA(d.ligne);
        return true;
    }
    // A state key is the list's command: it does not also move the list's
    // current cell or selection. Shift with an arrow extends the selection.
    return d.geste == RouteurMess::Geste::Commande;
}

void WinMain::BevButtTouchFd_Action()
{
    route(RouteurMess::Entree::BoutonFd);
}

void WinMain::BevButtTouchFg_Action()
{
    route(RouteurMess::Entree::BoutonFg);
}

void WinMain::BevButtTouchV_Action()
{
    route(RouteurMess::Entree::BoutonV);
}

void WinMain::BevButtTouchB_Action()
{
    route(RouteurMess::Entree::BoutonB);
}

void WinMain::BevButtTouchEsp_Action()
{
    route(RouteurMess::Entree::BoutonEsp);
}

void WinMain::BevButtTouchEsp_MouseExit()
{
    RefreshPtitRond();
}

void WinMain::BevButtTtBloquer_Action()
{
    route(RouteurMess::Entree::TtBloquer);
}

void WinMain::BevButtTtPasser_Action()
{
    route(RouteurMess::Entree::TtPasser);
}

void WinMain::BevButtVerifListe_Action()
{
    route(RouteurMess::Entree::VerifListe);
}

void WinMain::BevButtBloquerInc_Action()
{
    route(RouteurMess::Entree::BloquerInc);
}

bool WinMain::Event_KeyDown(QKeyEvent *key)
{
    if ((BtnReleverMessOn || BtnSupprMessOn) && key->key() == Qt::Key_Escape)
        TraitArretUrg();
    return key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
}

void WinMain::keyPressEvent(QKeyEvent *e)
{
    if (Event_KeyDown(e))
        e->accept();
    else
        QMainWindow::keyPressEvent(e);
}

// --- the message text and its links ------------------------------------------------

bool WinMain::TxtAreaSource_ConstructContextualMenu(QMenu *base, int, int)
{
    base->addSeparator();
    base->addAction(kItemLien);
    return true;
}

bool WinMain::TxtAreaSource_ContextualMenuAction(QAction *item)
{
    if (!item || item->text().compare(kItemLien, Qt::CaseInsensitive) != 0)
        return false;
    const int p = m_TxtAreaSource->cursorForPosition(QPoint(ClicX, ClicY)).position();
    SuivreLien(m_TxtAreaSource->toPlainText(), p);
    return true;
}

void WinMain::SuivreLien(const QString &texte, qint64 p)
{
    const LienTexte::Cible cible = LienTexte::Suivre(texte, p);
    switch (cible.genre) {
    case LienTexte::Cible::Web:
        QDesktopServices::openUrl(QUrl(cible.url, QUrl::TolerantMode));
        break;
    case LienTexte::Cible::Courriel:
        QDesktopServices::openUrl(QUrl(cible.url, QUrl::StrictMode));
        break;
    case LienTexte::Cible::Aucune:
        platform::Ui().Beep();
        break;
    }
}

// --- the word lists ----------------------------------------------------------------

void WinMain::resultatMots(const Dico::Resultat &r, TextField *champ, ListBox *liste)
{
    if (r.beep)
        platform::Ui().Beep();
    if (!r.son.isEmpty())
        JouerSon(r.son, false);
    defilerMots(liste, r.defiler);
    if (r.viderChamp) {
        QTextCursor c = m_TxtAreaSource->textCursor();
        c.clearSelection();
        m_TxtAreaSource->setTextCursor(c);
        if (champ)
            champ->clear();
    }
    if (r.reclasser)
        VerifierMessages();
}

void WinMain::motPlus(Dico &dico, TextField *champ, ListBox *liste)
{
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    if (m.testFlag(Qt::ControlModifier) && m.testFlag(Qt::AltModifier)) {
        dico.Trier();
        return;
    }
    resultatMots(dico.Ajouter(champ->text(), texteChoisi(m_TxtAreaSource)), champ, liste);
}

void WinMain::motMoins(Dico &dico, ListBox *liste)
{
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    const bool elaguer = m.testFlag(Qt::ControlModifier) && m.testFlag(Qt::AltModifier);
    resultatMots(elaguer ? dico.Elaguer() : dico.Supprimer(), nullptr, liste);
}

bool WinMain::toucheMots(Dico &dico, TextField *champ, QKeyEvent *key)
{
    const int pas = key->key() == Qt::Key_Up ? -1 : (key->key() == Qt::Key_Down ? 1 : 0);
    bool bip = false;
    const QString mot = dico.ToucheFleche(pas, key->modifiers().testFlag(Qt::ControlModifier), Fncts::DrapMenu, &bip);
    if (bip)
        platform::Ui().Beep();
    if (!mot.isNull())
        champ->setText(mot);
    return false; // the list moves its selection as usual
}

void WinMain::BevButtBloquerPlus_Action()
{
    motPlus(m_liste.Bloquer(), m_EditFieldBloquer, m_ListBoxMotsBloquer);
}

void WinMain::BevButtPasserPlus_Action()
{
    motPlus(m_liste.Passer(), m_EditFieldPasser, m_ListBoxMotsPasser);
}

void WinMain::BevButtBloquerMoins_Action()
{
    motMoins(m_liste.Bloquer(), m_ListBoxMotsBloquer);
}

void WinMain::BevButtPasserMoins_Action()
{
    motMoins(m_liste.Passer(), m_ListBoxMotsPasser);
}

bool WinMain::ListBoxMotsPasser_CellClick(int row, int, int, int)
{
    m_EditFieldPasser->setText(m_liste.Passer().ClicLigne(row));
    return false;
}

bool WinMain::ListBoxMotsBloquer_CellClick(int row, int, int, int)
{
    m_EditFieldBloquer->setText(m_liste.Bloquer().ClicLigne(row));
    return false;
}

bool WinMain::ListBoxMotsPasser_KeyDown(QKeyEvent *key)
{
    return toucheMots(m_liste.Passer(), m_EditFieldPasser, key);
}

bool WinMain::ListBoxMotsBloquer_KeyDown(QKeyEvent *key)
{
    return toucheMots(m_liste.Bloquer(), m_EditFieldBloquer, key);
}

void WinMain::EditFieldBloquer_GotFocus()
{
    m_liste.Bloquer().FocusChamp();
}

void WinMain::EditFieldPasser_GotFocus()
{
    m_liste.Passer().FocusChamp();
}

void WinMain::CheckBoxVerifDest_Action()
{
    const AppState *app = AppSt();
    m_liste.CheckBoxVerifDest_Action(m_CheckBoxVerifDest->isChecked(), app && app->initProg);
}
