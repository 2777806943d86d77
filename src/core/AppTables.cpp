/*
 * Builds the two start-up tables of AppState and forwards its text operations to textcodec.
 * CreerTabEncod fills EncodFich, which the charset searches read. CreerTabCodes fills TabCodes,
 * which DecodeTexte reads, and copies its four columns into the state's own lists. The other
 * operations use no state.
 */
#include "core/AppState.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "textcodec/CodeTables.h"
#include "textcodec/Encodages.h"
#include "textcodec/Html.h"

void AppState::CreerTabEncod()
{
    EncodFich = textcodec::EncodingList();
}

void AppState::CreerTabCodes()
{
    // A missing table file leaves the table empty without a word here (its
    // accessor has said so on stderr); a table present is checked.
    const QString texte = Ressources::Z_ListeCodeUTF8();
    // Problems that ReadCodeTable finds in the table are shown as plain messages through the UI
    // services.
    TabCodes = texte.isEmpty() ? textcodec::CodeTable()
                               : textcodec::ReadCodeTable(texte, [](const QString &text) {
                                     platform::Ui().PlainMessage(text);
                                 });
    // The four lists are copies taken after the table is set, so they show what it holds at this
    // point; a later change to TabCodes does not reach them.
    Chtml = TabCodes.Chtml;
    Thtml = TabCodes.Thtml;
    Mime = TabCodes.Mime;
    Ascii = TabCodes.Ascii;
}

qint16 AppState::ChercheEncod(bool html, const QString &source, const QString &fallback) const
{
    // Before CreerTabEncod has run, EncodFich is empty.
    return textcodec::ChercheEncod(EncodFich, html, source, fallback);
}

qint16 AppState::CherchEncod2(const QString &text) const
{
    return textcodec::CherchEncod2(EncodFich, text);
}

QString AppState::NettoieIso(const QString &text) const
{
    return textcodec::NettoieIso(text);
}

QString AppState::DecodeTexte(const QString &text, qint16 mode) const
{
    return textcodec::DecodeTexte(TabCodes, text, mode);
}

QString AppState::NettoieHtml(const QString &text, bool uneLigne, bool leger) const
{
    return textcodec::NettoieHtml(text, uneLigne, leger);
}

QString AppState::EntreTetT(const QString &text, const QString &debut, const QString &fin, bool uneLigne,
                            qint16 depart, bool debutDeLigne) const
{
    return textcodec::EntreTetT(text, debut, fin, uneLigne, depart, debutDeLigne);
}

QString AppState::RemplTaT(const QString &text, const QString &ouvre, const QString &ferme, bool uneLigne,
                           qint16 depart, const QString &par) const
{
    return textcodec::RemplTaT(text, ouvre, ferme, uneLigne, depart, par);
}
