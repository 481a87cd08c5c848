// The boxes as the clerk meets them: every title explained in the guide, and one sentence of
// each kind the run's own layers make (a path shown, a word of the caller filled in, a
// lower layer's failure in the program's words for its files).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "app/messages.h"
#include "input/read_error.h"
#include "tests/support/zip_fixture.h"
#include "validation/error_report.h"

namespace {

using input::CopyFault;
using validation::ReportFault;

const std::string guide_path = std::string(FICHE_SOURCE_DIR) + "/docs/handleiding.md";

// A title as a line of text: a box may break its title over lines, the guide's table cannot.
std::string one_line(std::string_view text) {
    std::istringstream words{std::string(text)};
    std::string line;
    for (std::string word; words >> word;) line += (line.empty() ? "" : " ") + word;
    return line;
}

// The first cell of every row of the guide's tables of messages.
std::set<std::string> titles_in_guide(const std::string& guide) {
    std::istringstream lines(guide);
    std::set<std::string> titles;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "| Titel | Tekst | Wat doen |") {
            inside = true;
        } else if (line.rfind("|", 0) != 0) {
            inside = false;
        } else if (inside && line.rfind("|---", 0) != 0) {
            titles.insert(one_line(line.substr(1, line.find(" | ", 1) - 1)));
        }
    }
    return titles;
}

// The guide's list of messages is where the clerk looks up what a box means: a box it does
// not name, or a title it still names after the box was renamed, leaves the clerk without
// an answer.
TEST(Guide, ExplainsEveryBoxTitleAndNoOther) {
    std::set<std::string> shown;
    for (std::string_view title : app::messages::titles) shown.insert(one_line(title));
    const std::set<std::string> explained = titles_in_guide(fixture::read_file(guide_path));
    ASSERT_FALSE(explained.empty()) << "no table \"| Titel | Tekst | Wat doen |\" in " << guide_path;
    for (const std::string& title : shown)
        EXPECT_TRUE(explained.contains(title)) << "the box \"" << title << "\" is not explained in " << guide_path;
    for (const std::string& title : explained)
        EXPECT_TRUE(shown.contains(title)) << guide_path << " explains \"" << title
                                           << "\", a title the program no longer shows";
}

TEST(ErrorSentences, OneOfEachKind) {
    const std::filesystem::path folder = "map";
    const struct {
        const char* kind;
        std::string made;
        std::string sentence;
    } cases[] = {
        {"the report's path", validation::to_dutch({.fault = ReportFault::stale_report_kept, .path = "Fische28110_ERROR.txt"}),
         "Het foutenrapport van een vorige conversie kan niet verwijderd worden: Fische28110_ERROR.txt. "
         "Sluit het bestand of maak het schrijfbaar, en start de conversie opnieuw."},
        {"the copy's path",
         app::messages::error_text(input::ReadError{.copy = {.fault = CopyFault::unreadable, .file = "fiches.tmp"}}),
         "Kan het tijdelijke bestand fiches.tmp niet lezen."},
        {"what the copy holds, in the clerk's word",
         app::messages::error_text(input::ReadError{.copy = {.fault = CopyFault::incomplete}}),
         "Het tijdelijke bestand met de fiches is onvolledig."},
        {"the sheet's own failure, as the package layer words it",
         app::messages::error_text(input::ReadError{.sheet = {.kind = xlsx::ErrorKind::no_such_sheet, .sheet = 1}}),
         "De werkmap heeft geen werkblad 2."},
        {"the print template in the clerk's word",
         app::messages::error_text(xlsx::Error{.kind = xlsx::ErrorKind::template_out_of_memory}),
         "Onvoldoende geheugen om het afdruksjabloon te lezen."},
        {"the print workbook in the clerk's word",
         app::messages::error_text(xlsx::Error{.kind = xlsx::ErrorKind::packing_out_of_memory}),
         "Onvoldoende geheugen om het GEN_PRINT bestand in te pakken."},
        {"the level quoted, the path with \"/\" between folders",
         app::messages::unknown_loglevel_text("debug", folder / "Fiche28110.ini"),
         "Onbekend logniveau 'debug' in map/Fiche28110.ini. "
         "Gebruik DEBUG, NOTSET, INFO, WARNING, WARN, ERROR, CRITICAL of FATAL."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.made, c.sentence) << c.kind;
}

}  // namespace
