/*
 * Test fixture that stands in for the three things a ListeMessages talks to: the message source,
 * the account store and the view. The constructor hooks itself into the list in all three roles,
 * turns the recipient check off and fixes the long date, so shown texts come out the same on every
 * run. Tests add messages through Ajouter, which writes the list row and keeps the account counts
 * and the list's total in step. The VueMess overrides only record what they were asked to do, for
 * later assertions.
 */
#pragma once

// A message list with its records, accounts and a recording window, for the
// classification and state tests.

#include "classify/ListeMessages.h"
#include "core/Fncts.h"
#include "platform/UiServices.h"

#include <QList>
#include <QStringList>

struct BancListe : SourceMessages, ComptesMess, VueMess {
    struct Compte {
        QString nom, email;
        // Starts at -1. Ajouter counts a negative value as zero, so an account's first message
        // brings it to 1.
        int nb = -1;
    };
    struct Message {
        QString de, objet;
        FicheClassif fiche;
        QByteArray source, brute;
        int compte = 0;
        // Both states start as "inco". etat also picks the row picture through CodeEtat.
        QString etat = QStringLiteral("inco"), calc = QStringLiteral("inco");
    };

    ListeMessages liste;
    QList<Compte> comptes;
    QList<Message> messages;

    // What the window was asked to do.
    QList<AffichageMess> affiches;
    int vidages = 0;
    int points = 0;
    QStringList internes;
    QList<QPair<int, int>> cpteMess;
    bool cpteMessAffiche = false;
    QString nbSpam, aideSpam;
    QList<bool> purger;
    QList<bool> drapMenuVu; // DrapMenu at each EnableMenuBoutons

    BancListe()
    {
        liste.SetSource(this);
        liste.SetComptes(this);
        liste.SetVue(this);
        // Off by default, so only the tests that set VerifDest test recipient addresses.
        liste.VerifDest = false;
        // Every shown text gets this fixed date string; texteEtiquete's expected text repeats it
        // word for word.
        liste.SetDateLongue([](const QDateTime &) { return QStringLiteral("lundi 3 juin 2024   10:00:00"); });
    }

    // Appends a message as the intake would: row, record, states; the list's
    // total follows the accounts' counts.
    int Ajouter(const Message &m)
    {
        messages.append(m);
        LignesMess &l = liste.Lignes();
        // ColNo holds the record number counting from 1 (the size after the append), and ColID
        // holds row + 1. These match only while rows and records are added together;
        // entreesIllisibles overwrites ColNo to name a record that does not exist.
        const int r = l.AddRow();
        l.SetCell(r, ColNo, QString::number(messages.size()));
        l.SetCell(r, ColID, QString::number(r + 1));
        l.SetCell(r, ColDe, m.de);
        l.SetCell(r, ColObjet, m.objet);
        l.SetCell(r, ColCpteIdx, QString::number(m.compte));
        l.SetCell(r, ColEtat, m.etat);
        l.SetCell(r, ColEtatCalc, m.calc);
        l.SetRowPicture(r, CodeEtat(m.etat));
        // With no account yet, a default one is added so that comptes[m.compte] exists for account
        // 0. Tests that add their own account first skip this step.
        if (comptes.isEmpty())
            comptes.append({QStringLiteral("Cpte"), QStringLiteral("moi@ici.fr"), 0});
        // Example: nb -1 becomes max(-1, 0) + 1 = 1, and the next message makes it 2.
        comptes[m.compte].nb = std::max(comptes[m.compte].nb, 0) + 1;
        liste.NbTousMess = int(messages.size());
        return r;
    }
    int Ajouter(const QString &etat, const QString &calc)
    {
        Message m;
        m.etat = etat;
        m.calc = calc;
        return Ajouter(m);
    }

    // SourceMessages
    bool Fiche(qsizetype i, FicheClassif &f) const override
    {
        // An index out of range returns false instead of a record; entreesIllisibles relies on
        // this to get state -1 from isSpam.
        if (i < 0 || i >= messages.size())
            return false;
        f = messages.at(i).fiche;
        return true;
    }
    QByteArray SourceMess(qsizetype i, bool brute) const override
    {
        // brute selects the raw bytes. vuesSource gives them a To line that differs from the one
        // in source.
        return brute ? messages.at(i).brute : messages.at(i).source;
    }
    // ComptesMess
    int NbComptes() const override { return int(comptes.size()); }
    QString UserEmail(int c) const override { return comptes.at(c).email; }
    int NbMessage(int c) const override { return comptes.at(c).nb; }
    void SetNbMessage(int c, int nb) override { comptes[c].nb = nb; }
    // VueMess
    void AfficherMessage(const AffichageMess &a) override { affiches.append(a); }
    void ViderTexte() override { ++vidages; }
    void RedessinerPoint() override { ++points; }
    bool CpteMessAffiche() const override { return cpteMessAffiche; }
    void RafraichirCpteMess(int c, int nb) override { cpteMess.append({c, nb}); }
    void AfficherNbSpam(const QString &t) override { nbSpam = t; }
    void AideNbSpam(const QString &t) override { aideSpam = t; }
    void ActiverPurger(bool b) override { purger.append(b); }
    // Records the global flag's value at the moment of each call, not when the test later inspects
    // it.
    void EnableMenuBoutons() override { drapMenuVu.append(Fncts::DrapMenu); }
    void MessageInterne(const QString &t) override { internes.append(t); }

    // Read back from the row cells, which the list itself may rewrite.
    QString Etat(int r) const { return liste.Lignes().Cell(r, ColEtat); }
    QString Calc(int r) const { return liste.Lignes().Cell(r, ColEtatCalc); }
};
