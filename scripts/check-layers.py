#!/usr/bin/env python3
"""Refuses a dependency that climbs the layers of src/.

The layers are the folders of src/ in the order src/CMakeLists.txt lists them
(SORDANE_FOLDERS), lowest first. A file may include headers of its own folder
and of folders before it; a folder's library may link only the libraries of
folders before it; and no folder before the first ui/ one may include a
QtWidgets header.

usage: check-layers.py SOURCE_DIR [QTWIDGETS_INCLUDE_DIR]
Prints one line per fault and exits 1 when there is any, or when it finds
no source file to check.
"""
import os
import re
import sys


def ordre_des_couches(src):
    texte = open(os.path.join(src, 'CMakeLists.txt'), encoding='utf-8').read()
    m = re.search(r'set\(SORDANE_FOLDERS\s+([^)]*)\)', texte)
    if not m:
        sys.exit('check-layers: no SORDANE_FOLDERS list in src/CMakeLists.txt')
    return m.group(1).split()


def couche_de(chemin, couches):
    """The layer a path inside src/ belongs to: the longest folder that holds it."""
    meilleure = None
    for c in couches:
        if chemin == c or chemin.startswith(c + '/'):
            if meilleure is None or len(c) > len(meilleure):
                meilleure = c
    return meilleure


def entetes_widgets(dossier):
    if not dossier or not os.path.isdir(dossier):
        return set()
    return {n for n in os.listdir(dossier)}


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LIEN = re.compile(r'target_link_libraries\(\s*(\S+)\s+(?:PUBLIC|PRIVATE|INTERFACE)?([^)]*)\)', re.S)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    src = os.path.join(sys.argv[1], 'src')
    widgets = entetes_widgets(sys.argv[2] if len(sys.argv) > 2 else None)
    couches = ordre_des_couches(src)
    rang = {c: i for i, c in enumerate(couches)}
    premiere_ui = min(i for c, i in rang.items() if c.startswith('ui/'))
    bibliotheque = {'sordane_' + c.replace('/', '_'): c for c in couches}
    fautes = []
    lus = 0

    for racine, _, fichiers in os.walk(src):
        rel_dossier = os.path.relpath(racine, src).replace(os.sep, '/')
        for nom in sorted(fichiers):
            rel = nom if rel_dossier == '.' else rel_dossier + '/' + nom
            couche = couche_de(rel, couches)
            if nom == 'CMakeLists.txt':
                if couche is None or rel != couche + '/CMakeLists.txt':
                    continue
                texte = open(os.path.join(racine, nom), encoding='utf-8').read()
                for m in LIEN.finditer(texte):
                    for lib in m.group(2).split():
                        cible = bibliotheque.get(lib)
                        if cible is not None and rang[cible] > rang[couche]:
                            fautes.append(f'{rel}: {m.group(1)} links {lib}, a layer above {couche}')
                continue
            if not nom.endswith(('.cpp', '.h', '.inc')):
                continue
            if couche is None:
                fautes.append(f'src/{rel}: in no layer (add its folder to SORDANE_FOLDERS)')
                continue
            lus += 1
            with open(os.path.join(racine, nom), encoding='utf-8', errors='replace') as f:
                for no, ligne in enumerate(f, 1):
                    m = INCLUDE.match(ligne)
                    if not m:
                        continue
                    genre, chemin = m.groups()
                    if genre == '"':
                        cible = couche_de(chemin, couches)
                        if cible is not None and rang[cible] > rang[couche]:
                            fautes.append(f'src/{rel}:{no}: includes "{chemin}" from {cible}, a layer above {couche}')
                    elif rang[couche] < premiere_ui:
                        tete = chemin.split('/')[0]
                        if tete == 'QtWidgets' or (chemin in widgets and '/' not in chemin):
                            fautes.append(f'src/{rel}:{no}: includes <{chemin}>: widgets belong to ui/ and app/')

    # A check that found nothing to read proved nothing.
    if lus == 0:
        print(f'layers: no source file found to check under {src}')
        return 1
    for f in fautes:
        print(f)
    if fautes:
        print(f'{len(fautes)} dependencies climb the layers: ' + ' < '.join(couches))
        return 1
    print(f'layers: {lus} files checked: ' + ' < '.join(couches))
    return 0


if __name__ == '__main__':
    sys.exit(main())
