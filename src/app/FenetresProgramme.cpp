/*
 * Builds the count-window holder with this object, so it is never null.
 */
#include "app/FenetresProgramme.h"

#include "ui/panels/WinCpteMess.h"

FenetresProgramme::FenetresProgramme() : m_cpteMess(std::make_unique<CpteMessProgramme>()) {}

FenetresProgramme::~FenetresProgramme() = default;
