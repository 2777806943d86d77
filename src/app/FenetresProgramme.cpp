#include "app/FenetresProgramme.h"

FenetresProgramme::FenetresProgramme() = default;

FenetresProgramme::~FenetresProgramme() = default;
