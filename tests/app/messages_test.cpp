// The error report's failures and those of the fiche sheet's temporary copy as the
// sentences the clerk reads, word for word.
#include <gtest/gtest.h>

#include <string>

#include "app/messages.h"
#include "input/read_error.h"
#include "validation/error_report.h"

namespace {

using input::CopyFault;
using validation::ReportFault;

TEST(ErrorSentences, EachReportAndCopyErrorReadsAsThisSentence) {
    const std::string report = "Fische28110_ERROR.txt";
    const struct {
        std::string made;
        std::string sentence;
    } cases[] = {
        {validation::to_dutch({.fault = ReportFault::stale_report_kept, .path = report}),
         "Het foutenrapport van een vorige conversie kan niet verwijderd worden: Fische28110_ERROR.txt. "
         "Sluit het bestand of maak het schrijfbaar, en start de conversie opnieuw."},
        {validation::to_dutch({.fault = ReportFault::line_not_written, .path = report}),
         "Kan het foutenrapport niet schrijven: Fische28110_ERROR.txt. De controle is gestopt en er is niets "
         "aangemaakt. Is de schijf vol, of is de map of het bestand niet schrijfbaar?"},
        {app::messages::error_text(input::ReadError{.copy = {.fault = CopyFault::unreadable, .file = "fiches.tmp"}}),
         "Kan het tijdelijke bestand fiches.tmp niet lezen."},
        {app::messages::error_text(input::ReadError{.copy = {.fault = CopyFault::incomplete}}),
         "Het tijdelijke bestand met de fiches is onvolledig."},
        // The sheet's own failures read as the package layer words them.
        {app::messages::error_text(input::ReadError{.sheet = {.kind = xlsx::ErrorKind::no_such_sheet, .sheet = 1}}),
         "De werkmap heeft geen werkblad 2."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.made, c.sentence);
}

}  // namespace
