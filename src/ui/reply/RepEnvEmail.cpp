#include "ui/reply/RepEnvEmail.h"

#include "classify/ListeMessages.h"
#include "platform/UiServices.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/main/WinMain.h"
#include "ui/reply/WinMessage.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QSignalBlocker>
#include <QUrl>

namespace {

// The text size the main window's size menu shows, in whole pixels; 0 when it
// shows none.
int tailleMenu(const QComboBox *menu)
{
    bool ok = false;
    const double t = menu ? menu->currentText().toDouble(&ok) : 0;
    return ok && t >= 1 ? int(t) : 0;
}

// The program's fill of an address field (see Reponse::AdressesRemplies);
// the beep is the field filter's, when the list had to be changed.
void remplirAdresses(TextField *champ, const QString &liste)
{
    const QString texte = Reponse::AdressesRemplies(liste);
    if (texte != liste)
        platform::Ui().Beep();
    const QSignalBlocker bloque(champ);
    champ->setText(texte);
}

} // namespace

Reponse::Selection SelectionReponse(WinMain &fenetre, bool aTous)
{
    Reponse::Selection s;
    const ListeMessages &liste = fenetre.Liste();
    const LignesMess &lignes = liste.Lignes();
    const int ligne = lignes.FirstSelected();
    s.UneLigne = liste.SiLignesSel(ligne, true);
    if (!s.UneLigne)
        return s;
    s.De = lignes.Cell(ligne, ColDe);
    s.Objet = lignes.Cell(ligne, ColObjet);
    s.Cpte = lignes.Cell(ligne, ColCpte);
    s.Alt = aTous;
    if (s.Alt) {
        // The message is found by its list number, whatever the sort order.
        bool ok = false;
        const int index = lignes.Cell(ligne, ColNo).toInt(&ok) - 1;
        FicheClassif fiche;
        if (ok && liste.Source() && liste.Source()->Fiche(index, fiche)) {
            s.EmailDestA = fiche.EmailDestA;
            s.EmailDestCC = fiche.EmailDestCC;
        }
    }
    return s;
}

void RepEnvEmail(WinMain &fenetre, bool dansProgramme, bool aTous)
{
    RepEnvEmail(dansProgramme, SelectionReponse(fenetre, aTous), fenetre.Comptes, tailleMenu(fenetre.PopupTailleTextEdField()),
                &fenetre);
}

void RepEnvEmail(bool dansProgramme, const Reponse::Selection &selection, const QList<FicheCpte> &comptes,
                 int tailleTexte, QWidget *parent)
{
    QStringList noms;
    for (const FicheCpte &c : comptes)
        noms.append(c.UserCpte);
    const Reponse::Commande c = Reponse::RepEnvEmail(dansProgramme, selection, noms);
    switch (c.issue) {
    case Reponse::Issue::Bip:
        platform::Ui().Beep();
        return;
    case Reponse::Issue::Mailto:
        QDesktopServices::openUrl(QUrl(c.Lien, QUrl::StrictMode));
        return;
    case Reponse::Issue::Fenetre:
        break;
    }

    RemplirWinMessage(c, comptes, tailleTexte, parent)->ShowModal();
}

WinMessage *RemplirWinMessage(const Reponse::Commande &commande, const QList<FicheCpte> &comptes, int tailleTexte,
                              QWidget *parent)
{
    const Reponse::Champs f = Reponse::ChampsCompose(commande, comptes);
    WinMessage *w = WinMessage::Instance(comptes, parent);
    remplirAdresses(w->EditFieldDestEmail(), f.A);
    remplirAdresses(w->EditFieldDestEmCc(), f.Cc);
    w->EditFieldDestEmBcc()->setText(f.Cci);
    w->EditFieldObjet()->setText(f.Objet);
    w->TxtAreaMessage()->setPlainText(f.Corps);
    // TampIndex first: the popup's change then finds the body already ends
    // with this account's signature.
    w->TampIndex = f.TampIndex;
    w->PopupMenuCompte()->setCurrentIndex(f.TampIndex);
    if (tailleTexte > 0)
        Fenetres::SetTextSize(w->TxtAreaMessage(), tailleTexte);
    QTextCursor debut = w->TxtAreaMessage()->textCursor();
    debut.setPosition(0);
    w->TxtAreaMessage()->setTextCursor(debut);
    return w;
}
