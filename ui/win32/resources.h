// Resource numbers shared by fiche28110.rc and the code that loads them.
#pragma once

#define FICHE_ICON 1
#define FICHE_LOGO 2
