#include "templates/input_fields.h"

namespace templates {
namespace {

constexpr EntryRule text_of(double min, double max) { return {Entry::length_between, min, max, nullptr}; }
constexpr EntryRule whole(double min, double max) { return {Entry::whole_between, min, max, nullptr}; }
constexpr EntryRule one_of(const char* list) { return {Entry::list, 0, 0, list}; }
constexpr EntryRule dates{Entry::date_between, 1900, 2099, nullptr};
// The tool takes any number as an amount, negative ones included; the bounds only keep
// texts and runaway values out.
constexpr EntryRule amount{Entry::number_between, -9999999999.99, 9999999999.99, nullptr};

}  // namespace

const std::array<GeneralField, 13> general_fields{{
    {3, "Inkomstenjaar", "Getal: 2023, het inkomstenjaar van deze aangifte.", Format::whole, whole(2023, 2023)},
    {4, "Bestandtype", "Kies BELCOTAX voor de echte aangifte of BELCOTST voor een testzending.",
     Format::text, one_of("BELCOTAX,BELCOTST")},
    {5, "Volgnummer verzending", "Getal van 1 tot 4 cijfers, bv. 1 voor de eerste verzending.",
     Format::whole, whole(1, 9999)},
    {9, "Naam werkgever", "Tekst van 1 tot 41 tekens, bv. Bakkerij Peeters Bv.", Format::text, text_of(1, 41)},
    {10, "Adres werkgever", "Straat en nummer, tekst van 1 tot 200 tekens, bv. Kerkstraat 12.",
     Format::text, text_of(1, 200)},
    {11, "Postcode werkgever", "Getal van 4 cijfers, bv. 2000.", Format::whole, whole(1000, 9999)},
    {12, "Gemeente werkgever", "Tekst van 1 tot 27 tekens, bv. Antwerpen.", Format::text, text_of(1, 27)},
    {13, "Telefoonnummer", "Tekst van precies 12 tekens, spaties meegeteld, bv. 03 234 56 78.",
     Format::text, text_of(12, 12)},
    {14, "Ondernemingsnummer", "Tekst van precies 10 cijfers, zonder punten of spaties, bv. 0412345678.",
     Format::text, text_of(10, 10)},
    {19, "Contactpersoon", "Tekst van 1 tot 34 tekens, bv. Dienst Lonen.", Format::text, text_of(1, 34)},
    {20, "E-mailadres", "Tekst van 1 tot 44 tekens, bv. lonen@bakkerij-peeters.be.", Format::text, text_of(1, 44)},
    {21, "Rijksregisternr. (facultatief)",
     "Mag leeg blijven. Anders tekst van precies 11 cijfers, zonder punten of streepjes, bv. 85010112345.",
     Format::text, text_of(11, 11)},
    {25, "Afdelingsnummer", "Getal van 1 tot 4 cijfers, bv. 1. Komt in elke fiche en op elke afdruklijn.",
     Format::whole, whole(0, 9999)},
}};

const std::array<FicheColumn, input::maxcols> fiche_columns{{
    {"Rijksregisternummer",
     "Tekst van 11 cijfers, bv. 85010112345. Mag leeg als H en I of K ingevuld zijn.", 16, Format::text,
     text_of(11, 11)},
    {"Naam", "Verplicht. Tekst van 1 tot 41 tekens, bv. Peeters.", 18, Format::text, text_of(1, 41)},
    {"Voornamen", "Verplicht. Tekst van 1 tot 15 tekens, bv. Els.", 14, Format::text,
     text_of(1, 15)},
    {"Adres", "Verplicht. Straat en nummer, 1 tot 200 tekens, bv. Molenstraat 5.", 24,
     Format::text, text_of(1, 200)},
    {"Postcode België",
     "Getal van 4 cijfers, bv. 2000. Leeg bij een adres in het buitenland: vul dan J in.", 11, Format::whole,
     whole(1000, 9999)},
    {"Gemeente", "Verplicht. Tekst van 1 tot 27 tekens, bv. Antwerpen.", 16, Format::text,
     text_of(1, 27)},
    {"Landcode",
     "Verplicht. Getal: 150 (of 0) voor België, anders de landcode, bv. 111 voor Frankrijk.", 10,
     Format::whole, whole(0, 99999)},
    {"Geboortedatum",
     "Datum, bv. 01/01/1985. Mag leeg als A of K ingevuld is; anders samen met I invullen.", 12, Format::date,
     dates},
    {"Geboorteplaats", "Tekst van 1 tot 27 tekens, bv. Brugge.", 14, Format::text,
     text_of(1, 27)},
    {"Buitenlandse postcode",
     "Alleen bij een adres in het buitenland: tekst van 1 tot 12 tekens, bv. 59000. E blijft dan leeg.", 12,
     Format::text, text_of(1, 12)},
    {"Fiscaal identificatienummer",
     "Buitenlands fiscaal nummer, 1 tot 20 tekens, bv. TIN4477120. Alleen als G niet 150 of 0 is.", 16,
     Format::text, text_of(1, 20)},
    {"Datum in dienst", "Datum van indiensttreding, bv. 01/03/2023. Mag leeg.",
     12, Format::date, dates},
    {"Datum uit dienst", "Datum van vertrek, bv. 30/11/2023. Mag leeg.", 12,
     Format::date, dates},
    {"Overheidspersoneel", "Kies 0 of 1 (1 = overheidspersoneel). Mag leeg.", 10,
     Format::whole, one_of("0,1")},
    {"Km fiets",
     "Kilometers woon-werkverkeer met de fiets, getal, bv. 12,5 (wordt naar boven afgerond). Samen met P.", 9,
     Format::general, {Entry::number_between, 0, 9999, nullptr}},
    {"Fietsvergoeding", "Bedrag in euro, bv. 231,25. Samen met O invullen.", 13,
     Format::amount, amount},
    {"Openbaar vervoer",
     "Vergoeding openbaar gemeenschappelijk vervoer, bedrag in euro, bv. 150,00.", 13, Format::amount, amount},
    {"Ander vervoermiddel",
     "Vergoeding ander vervoermiddel, bedrag in euro, bv. 89,99.", 13, Format::amount, amount},
    {"Gewone bezoldiging", "Bedrag in euro, bv. 32.500,55. Samen met T invullen.",
     14, Format::amount, amount},
    {"Bedrijfsvoorheffing", "Bedrag in euro, bv. 7.250,10. Samen met S invullen.",
     14, Format::amount, amount},
    {"Aard voordelen",
     "Codeletters van de voordelen van alle aard: hoofdletters A tot K of Z, bv. A of BC, hoogstens 12. "
     "Samen met V invullen.",
     10, Format::text, text_of(1, 12)},
    {"Voordelen alle aard", "Bedrag in euro, bv. 120,00. Samen met U invullen.",
     13, Format::amount, amount},
    {"Vergoeding zonder normen",
     "Vergoeding zonder normen, bedrag in euro, bv. 60,40.", 13, Format::amount, amount},
    {"Vergoeding met bewijsstukken",
     "Vergoeding met bewijsstukken, bedrag in euro, bv. 25,50. Let op: X komt vóór Y.", 13, Format::amount,
     amount},
    {"Vergoeding met normen",
     "Vergoeding met normen, bedrag in euro, bv. 10,00.", 13, Format::amount, amount},
}};

}  // namespace templates
