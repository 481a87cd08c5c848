#include "ui/start_texts.h"

#include "fiche_version.h"
#include "ui/owner_texts.h"

namespace ui::start {

const std::array<TextItem, 6>& text_items() {
    static const std::array<TextItem, 6> items = {{
        {140, 150, std::string(title)},
        {276, 180, "Stap 1: Maak je Excel input bestand op basis van Fiche28110_template.xlsx aan."},
        {242, 210, "Stap 2: Via knop 'Open Excel bestand', kies het aangemaakte bestand."},
        {315, 240, "Stap 3: Check van het excel bestand en indien ok, aanmaken XML en GEN_PRINT bestand "},
        {310, 270, "Stap 4: Maak het BOW bestand aan en Merge nadien GEN_PRINT volgens de handleiding "},
        {220, 310, std::string("Bij vragen contacteer ") + support_contact},
    }};
    return items;
}

std::string notice_caption() { return std::string(owner_notice) + fiche_version; }

}  // namespace ui::start
