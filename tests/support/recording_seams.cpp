#include "tests/support/recording_seams.h"

#include <string_view>

namespace fixture {

ui::Seams RecordingSeams::seams() {
    auto box = [this](std::string_view title, std::string_view text) {
        boxes.push_back(std::string(title) + "|" + std::string(text));
    };
    return ui::Seams{box, box, [] { return ui::Date{2024, 2, 15}; }, [](int) {}};
}

}  // namespace fixture
