// The error report's failures as the sentences the clerk reads, word for word.
#include <gtest/gtest.h>

#include <string>

#include "validation/error_report.h"

namespace {

using validation::ReportFault;

TEST(ErrorSentences, EachReportErrorReadsAsThisSentence) {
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
    };
    for (const auto& c : cases) EXPECT_EQ(c.made, c.sentence);
}

}  // namespace
