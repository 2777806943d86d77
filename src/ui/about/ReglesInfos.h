#pragma once

// What the about window shows and opens, without any widget. The makers'
// addresses are core/AdressesWeb.h's.

#include <QString>
#include <QStringView>
#include <QUrl>

namespace ReglesInfos {

// The copyright line begins with the holder of the program.
inline constexpr QStringView Copyright = u"© 2024 Les auteurs de Sordane";
// The licence paragraph that ends the about text.
inline constexpr QStringView Licence =
    u"Sordane is distributed under the licence given in the file LICENSE that comes with it; the authors' postal "
    u"address will be given there once the program has a home.";

// The about text: the localised description and guide, two lines holding a
// blank, then the licence paragraph.
QString TexteInfo(const QString &infosTexte);

// A press on a link ends with a release at (x, y), relative to the link's
// top-left corner: the link opens when the release lies on it, its right and
// bottom edges included.
bool RelacheSurLien(int x, int y, int largeur, int hauteur);

// The message to the authors: "mailto:" + E(address) + "?Subject=" +
// E("A propos de Sordane " + version + " " + build), E being the URL
// component encoder.
QUrl Mailto(const QString &adresse, const QString &version, const QString &typeCompil);

} // namespace ReglesInfos
