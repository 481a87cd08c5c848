// The owner's own words in the start window: who to ask, and the notice on the right-hand
// button. Change them here and nowhere else.
#pragma once

namespace ui {

// Follows "Bij vragen contacteer " on the help line. The line is centred at x = 220 of the
// drawing area, so a contact much longer than this would run off its left edge.
inline constexpr char support_contact[] = "helpdesk-lonen@example.be";

// Put before the version on the right-hand button.
inline constexpr char owner_notice[] = "\xC2\xA9 Korvalin - versie ";

}  // namespace ui
