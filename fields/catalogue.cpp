#include "fields/catalogue.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <variant>

#include "fields/sending.h"

namespace fields {
namespace {

using input::GeneralData;

// Short names so that each table line reads like a row of the rule tables.
constexpr ValueType any = ValueType::none;
constexpr ValueType number = ValueType::number;
constexpr ValueType string = ValueType::string;
constexpr ValueType date = ValueType::date;
constexpr NumberLimit no_limit = NumberLimit::none;
constexpr NumberLimit amount = NumberLimit::amount;
constexpr NumberLimit kilometres = NumberLimit::kilometres;

constexpr std::string_view digits = "^[0-9]*";
constexpr std::string_view aard_letters = "^[ABCDEFGHIJKZ]*";
constexpr std::string_view date_text = "^[0-9]{2}/[0-9]{2}/[0-9]{4}";
constexpr std::string_view email = R"(^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\.[a-zA-Z0-9-.]+$)";

constexpr AllowedValue bestandtypes[] = {std::string_view{"BELCOTAX"}, std::string_view{"BELCOTST"}};
constexpr AllowedValue zero_or_one[] = {0.0, 1.0};

// The template's warnings (see Warning). Each formula stays within the 255 characters that
// Excel's conditional formatting takes. A national or enterprise number is judged only when
// its cell holds as many digits as it should and nothing else, as text or as a number: it
// must read as a number (-{}) and give back the same text when written with leading zeros. Its pieces are then
// taken as text and reckoned with as numbers (both programs convert a text of digits), cut
// before MOD, which in Excel refuses a quotient from 2^27 up.
// The last two digits and the first nine modulo 97 make 97; for someone born from 2000 on,
// the first nine are preceded by a "2".
constexpr const char* national_number_check =
    R"f(IF(AND(LEN({}&"")=11,ISNUMBER(-{}),TEXT({},REPT("0",11))={}&""),)f"
    R"f(AND(RIGHT({},2)+MOD(LEFT({},9),97)<>97,RIGHT({},2)+MOD(2000000000+LEFT({},9),97)<>97),FALSE))f";
// It begins with 0 or 1, and its last two digits and the first eight modulo 97 make 97.
constexpr const char* enterprise_number_check =
    R"f(IF(AND(LEN({}&"")=10,ISNUMBER(-{}),TEXT({},REPT("0",10))={}&""),)f"
    R"f(OR(LEFT({},1)>"1",RIGHT({},2)+MOD(LEFT({},8),97)<>97),FALSE))f";
// The birth date against the national number's first six digits, YYMMDD: 00 is unknown and
// agrees with anything (a part p agrees with the date's d when p*(p-d) is 0); a month
// raised by 20 or 40 (a number from outside the national register) is the same month.
constexpr const char* birth_date_check =
    R"f(IF(AND(ISNUMBER({}),LEN({A}&"")=11,ISNUMBER(-{A}),TEXT({A},REPT("0",11))={A}&""),)f"
    R"f(OR(LEFT({A},2)*(LEFT({A},2)-MOD(YEAR({}),100))<>0,MID({A},3,2)>"59",)f"
    R"f(MOD(MID({A},3,2),20)*MOD(MID({A},3,2)-MONTH({}),20)<>0,MID({A},5,2)*(MID({A},5,2)-DAY({}))<>0),FALSE))f";
// Both dates of a fiche row filled in, the entry after the leaving; a time of day does not count.
constexpr const char* dates_in_order_check = R"f(IF(AND(ISNUMBER({L}),ISNUMBER({M})),INT({L})>INT({M}),FALSE))f";

constexpr Warning national_number_warning = {
    national_number_check, "Oranje: de controlecijfers kloppen niet; de administratie weigert dit nummer."};

// A column line: its field identifier is its own element's name.
constexpr FicheField column(const Element& element, RuleSet rules, SheetText sheet,
                            StrictCheck strict = StrictCheck::none) {
    return {element.name, rules, &element, sheet, strict};
}

// Income 2023: columns A to Y; Z is not read.
// clang-format off
constexpr FicheField fiches_2023[] = {
    // index and column: element; rules: type nullable min max allowed regex limit; template and guide
    /*  0 A */ column(el::f2011_nationaalnr, {any, true, 11, 11, {}, digits, no_limit},
                      {"Rijksregisternummer", "{}, bv. 85010112387. Mag leeg als H en I of K ingevuld zijn.",
                       Format::text, 16, "rijksregisternummer ({})", "zie hieronder", national_number_warning},
                      StrictCheck::national_number),
    /*  1 B */ column(el::f2013_naam, {string, false, 1, 41, {}, {}, no_limit},
                      {"Naam", "Verplicht. {}, bv. Peeters.", Format::text, 18, "naam ({})", "ja"}),
    /*  2 C */ column(el::f2114_voornamen, {string, false, 1, 15, {}, {}, no_limit},
                      {"Voornamen", "Verplicht. {}, bv. Els.", Format::text, 14, "voornamen ({})", "ja"}),
    /*  3 D */ column(el::f2015_adres, {string, false, 1, 200, {}, {}, no_limit},
                      {"Adres", "Verplicht. Straat en nummer, {}, bv. Molenstraat 5.", Format::text, 24,
                       "adres ({})", "ja"}),
    /*  4 E */ column(el::f2016_postcodebelgisch, {number, true, 4, 4, {}, digits, no_limit},
                      {"Postcode België", "{}, bv. 2000. Leeg bij een adres in het buitenland: vul dan J in.",
                       Format::whole, 11, "Belgische postcode ({})", "bij een adres in België"}),
    /*  5 F */ column(el::f2017_gemeente, {string, false, 1, 27, {}, {}, no_limit},
                      {"Gemeente", "Verplicht. {}, bv. Antwerpen.", Format::text, 16, "gemeente ({})", "ja"}),
    /*  6 G */ column(el::f2018_landwoonplaats, {number, false, 1, 5, {}, digits, no_limit},
                      {"Landcode", "Verplicht. {}: 150 (of 0) voor België, anders de landcode, bv. 111 voor Frankrijk.",
                       Format::whole, 10, "landcode: 150 of 0 voor België, anders de code van het land ({})", "ja"}),
    /*  7 H */ column(el::f2012_geboortedatum, {date, true, 10, 10, {}, date_text, no_limit},
                      {"Geboortedatum", "{}, bv. 01/01/1985. Mag leeg als A of K ingevuld is; anders samen met I invullen.",
                       Format::date, 12, "geboortedatum ({})", "zie hieronder",
                       // A warning only: no blocking rule of the administration compares them.
                       {birth_date_check, "Oranje: de geboortedatum past niet bij het rijksregisternummer in A."}}),
    /*  8 I */ column(el::f2105_birthplace, {string, true, 1, 27, {}, {}, no_limit},
                      {"Geboorteplaats", "{}, bv. Brugge.", Format::text, 14, "geboorteplaats ({})", "zie hieronder"}),
    /*  9 J */ column(el::f2112_buitenlandspostnummer, {string, true, 1, 12, {}, {}, no_limit},
                      {"Buitenlandse postcode",
                       "Alleen bij een adres in het buitenland: {}, bv. 59000. E blijft dan leeg.", Format::text, 12,
                       "buitenlandse postcode ({})", "bij een adres in het buitenland"}),
    /* 10 K */ column(el::f10_2109_fiscaalidentificat, {any, true, 1, 20, {}, {}, no_limit},
                      {"Fiscaal identificatienummer",
                       "Buitenlands fiscaal nummer, {}, bv. TIN4477120. Alleen als G niet 150 of 0 is.", Format::text,
                       16, "buitenlands fiscaal identificatienummer ({})",
                       "alleen als de werknemer in het buitenland woont"},
                      StrictCheck::not_national_number),
    /* 11 L */ column(el::f10_2055_datumvanindienstt, {date, true, 10, 10, {}, date_text, no_limit},
                      {"Datum in dienst", "Datum van indiensttreding: {}, bv. 01/03/2023. Mag leeg.", Format::date, 12,
                       "datum in dienst ({})", "nee",
                       {dates_in_order_check, "Oranje: de datum in dienst valt na de datum uit dienst (M)."}},
                      StrictCheck::entry_before_leaving),
    /* 12 M */ column(el::f10_2056_datumvanvertrek, {date, true, 10, 10, {}, date_text, no_limit},
                      {"Datum uit dienst", "Datum van vertrek: {}, bv. 30/11/2023. Mag leeg.", Format::date, 12,
                       "datum uit dienst ({})", "nee",
                       {dates_in_order_check, "Oranje: de datum uit dienst valt vóór de datum in dienst (L)."}}),
    /* 13 N */ column(el::f10_2041_overheidspersoneel, {number, true, 1, 1, zero_or_one, {}, no_limit},
                      {"Overheidspersoneel", "Kies 0 of 1 (1 = overheidspersoneel). Mag leeg.", Format::whole, 10,
                       "overheidspersoneel: 0 of 1", "nee"}),
    /* 14 O */ column(el::f10_2058_km, {number, true, 1, 4, {}, {}, kilometres},
                      {"Km fiets",
                       "Kilometers woon-werkverkeer met de fiets, {}, bv. 12,5 (wordt naar boven afgerond). Samen met P.",
                       Format::general, 9, "kilometers woon-werk met de fiets ({})", "samen met P"}),
    /* 15 P */ column(el::f10_2071_totalevergoeding, {number, true, 1, 13, {}, digits, amount},
                      {"Fietsvergoeding", "{}, bv. 231,25. Samen met O invullen.", Format::amount, 13,
                       "fietsvergoeding ({})", "samen met O"}),
    /* 16 Q */ column(el::f10_2086_openbaargemeenschap, {number, true, 1, 13, {}, digits, amount},
                      {"Openbaar vervoer", "Vergoeding openbaar gemeenschappelijk vervoer, {}, bv. 150,00.",
                       Format::amount, 13, "vergoeding openbaar gemeenschappelijk vervoer ({})", "nee"}),
    /* 17 R */ column(el::f10_2088_andervervoermiddel, {number, true, 1, 13, {}, digits, amount},
                      {"Ander vervoermiddel", "Vergoeding ander vervoermiddel, {}, bv. 89,99.", Format::amount, 13,
                       "vergoeding ander vervoermiddel ({})", "nee"}),
    /* 18 S */ column(el::f10_2060_gewonebezoldiginge, {number, true, 1, 13, {}, digits, amount},
                      {"Gewone bezoldiging", "{}, bv. 32.500,55. Samen met T invullen.", Format::amount, 14,
                       "gewone bezoldiging ({})", "samen met T"}),
    /* 19 T */ column(el::f10_2074_bedrijfsvoorheffing, {number, true, 1, 13, {}, digits, amount},
                      {"Bedrijfsvoorheffing", "{}, bv. 7.250,10. Samen met S invullen.", Format::amount, 14,
                       "bedrijfsvoorheffing ({})", "samen met S"}),
    /* 20 U */ column(el::f10_2099_aard, {string, true, 1, 12, {}, aard_letters, no_limit},
                      {"Aard voordelen",
                       "Codeletters van de voordelen van alle aard, hoofdletters A tot K of Z: {}, bv. A of BC. "
                       "Samen met V invullen.",
                       Format::text, 10, "codeletters voordelen van alle aard, A tot K of Z ({})", "samen met V"}),
    /* 21 V */ column(el::f10_2076_voordelenaardbedrag, {number, true, 1, 13, {}, digits, amount},
                      {"Voordelen alle aard", "{}, bv. 120,00. Samen met U invullen.", Format::amount, 13,
                       "voordelen van alle aard ({})", "samen met U"}),
    /* 22 W */ column(el::f10_2078_compensationamountwithoutstandards, {number, true, 1, 13, {}, digits, amount},
                      {"Vergoeding zonder normen", "Vergoeding zonder normen, {}, bv. 60,40.", Format::amount, 13,
                       "vergoeding zonder normen ({})", "nee"}),
    /* 23 X */ column(el::f10_2201_compensationwithdocuments, {number, true, 1, 13, {}, digits, amount},
                      {"Vergoeding met bewijsstukken",
                       "Vergoeding met bewijsstukken, {}, bv. 25,50. Let op: X komt vóór Y.", Format::amount, 13,
                       "vergoeding met bewijsstukken ({})", "nee"}),
    /* 24 Y */ column(el::f10_2200_compensationwithstandards, {number, true, 1, 13, {}, digits, amount},
                      {"Vergoeding met normen", "Vergoeding met normen, {}, bv. 10,00.", Format::amount, 13,
                       "vergoeding met normen ({})", "nee"}),
};
// clang-format on
static_assert(std::size(fiches_2023) == input::pos_f10_2200_compensationwithstandards + 1);

// From income 2024 the bicycle's allowance (P) goes to zone 2.207 and a new column Z
// carries the benefit of a bicycle put at the employee's disposal (zone 2.208); the
// kilometres (O) have no zone in 2024 and go to zone 2.226 from 2025.
// clang-format off
constexpr FicheField km_2024 =
    {el::f10_2058_km.name, {any, true, {}, {}, {}, {}, no_limit,
                            "kilometers bestaan niet voor inkomstenjaar 2024: laat deze cel leeg"}, nullptr,
     {"Km fiets (niet voor 2024)",
      "Leeg laten: kilometers woon-werkverkeer bestaan niet in de aangifte voor inkomstenjaar 2024.",
      Format::general, 9, "leeg laten: kilometers bestaan niet voor inkomstenjaar 2024", "nee, leeg"}};
constexpr FicheField km_2025 =
    column(el::f10_2226_kmzone2207, {number, true, 1, 4, {}, {}, kilometres},
           {"Km fiets",
            "Kilometers woon-werkverkeer met de fiets (zone 2.226), {}, bv. 12,5 (wordt naar boven afgerond). "
            "Samen met P.",
            Format::general, 9, "kilometers woon-werk met de fiets, zone 2.226 ({})", "samen met P"});
constexpr FicheField bicycle_allowance_from_2024 =
    column(el::f10_2207_travelbicycleorspeedpedelec, {number, true, 1, 13, {}, digits, amount},
           {"Fietsvergoeding",
            "Vergoeding woon-werkverkeer met fiets, gemotoriseerde fiets of speed pedelec (zone 2.207), {}, "
            "bv. 231,25.",
            Format::amount, 13, "fietsvergoeding woon-werk, zone 2.207 ({})", "nee"});
// 2025 has the kilometres again: P says that O goes with it.
constexpr FicheField with_km(FicheField allowance) {
    allowance.sheet.hint =
        "Vergoeding woon-werkverkeer met fiets, gemotoriseerde fiets of speed pedelec (zone 2.207), {}, "
        "bv. 231,25. Samen met O invullen.";
    allowance.sheet.required = "samen met O";
    return allowance;
}
constexpr FicheField bicycle_allowance_2025 = with_km(bicycle_allowance_from_2024);
constexpr FicheField bicycle_benefit =
    column(el::f10_2208_benefitprovisionbicycleorspeedpedelec, {number, true, 1, 13, {}, digits, amount},
           {"Voordeel fiets ter beschikking",
            "Voordeel van een fiets of speed pedelec die de werkgever ter beschikking stelt (zone 2.208), {}, "
            "bv. 150,00.",
            Format::amount, 13, "voordeel fiets of speed pedelec ter beschikking, zone 2.208 ({})", "nee"});
// clang-format on

// The columns of 2023 with O and P as the year has them, and Z after them.
constexpr std::array<FicheField, input::maxcols> from_2024(const FicheField& km, const FicheField& allowance) {
    std::array<FicheField, input::maxcols> columns{};
    for (std::size_t i = 0; i < std::size(fiches_2023); ++i) columns[i] = fiches_2023[i];
    columns[input::pos_f10_2058_km] = km;
    columns[input::pos_f10_2071_totalevergoeding] = allowance;
    columns[input::pos_f10_2208_benefitprovisionbicycleorspeedpedelec] = bicycle_benefit;
    return columns;
}
constexpr std::array<FicheField, input::maxcols> fiches_2024 = from_2024(km_2024, bicycle_allowance_from_2024);
constexpr std::array<FicheField, input::maxcols> fiches_2025 = from_2024(km_2025, bicycle_allowance_2025);

// From income 2026 the fiches go in the administration's JSON Lines sending, whose schemas
// hold some values to more than the XML did: the national number's month, day and check
// number, the foreign tax number's letters and digits, the street's 100 characters, the
// country's code of 3 digits, and amounts of at least 0. Each column is 2025's with those forms.
constexpr std::array<FicheField, input::maxcols> for_the_sending(std::array<FicheField, input::maxcols> columns) {
    columns[input::pos_f2011_nationaalnr].rules.form = ValueForm::national_number;
    columns[input::pos_f10_2109_fiscaalidentificat].rules.form = ValueForm::letters_and_digits;
    columns[input::pos_f10_2109_fiscaalidentificat].sheet.hint =
        "Buitenlands fiscaal nummer, {}, alleen letters en cijfers, bv. TIN4477120. Alleen als G niet 150 of 0 is.";
    columns[input::pos_f2015_adres].rules.maxlength = 100;
    columns[input::pos_f2018_landwoonplaats].rules.maxlength = 3;  // the country's code of 3 digits
    columns[input::pos_f2018_landwoonplaats].rules.form = ValueForm::country_code;
    for (FicheField& column : columns)
        if (column.rules.limit == NumberLimit::amount) column.rules.form = ValueForm::euros;
    return columns;
}
constexpr std::array<FicheField, input::maxcols> fiches_2026 = for_the_sending(fiches_2025);

// The totals of a fiche. 2062 adds the pay and the benefits in kind (S, V); 2077 the
// transport allowances; 2059, the control total, adds 2062 and 2077 to these amounts, so
// that S, V, Q and R count twice.
using namespace input;
constexpr std::size_t pay_and_benefits[] = {pos_f10_2060_gewonebezoldiginge, pos_f10_2076_voordelenaardbedrag};
constexpr std::size_t transport_2023[] = {pos_f10_2086_openbaargemeenschap, pos_f10_2088_andervervoermiddel};
constexpr std::size_t control_2023[] = {
    pos_f10_2060_gewonebezoldiginge, pos_f10_2071_totalevergoeding,    pos_f10_2074_bedrijfsvoorheffing,
    pos_f10_2076_voordelenaardbedrag, pos_f10_2078_compensationamountwithoutstandards,
    pos_f10_2086_openbaargemeenschap, pos_f10_2088_andervervoermiddel,
};
// From income 2024 box 14 of the fiche holds every commuting allowance, the bicycle's
// (2.207) and the bicycle's benefit (2.208) among them: 2077 = 2.086 + 2.087 + 2.088 +
// 2.207 + 2.208, and the bicycle's amounts reach 2059 through 2077 only. This follows
// payroll practice; no administration text confirming it could be had (the clerk's test
// sending, BELCOTST, is the check). A change of the administration's text is this line.
constexpr std::size_t transport_from_2024[] = {pos_f10_2086_openbaargemeenschap, pos_f10_2088_andervervoermiddel,
                                               pos_f10_2071_totalevergoeding,
                                               pos_f10_2208_benefitprovisionbicycleorspeedpedelec};
constexpr std::size_t control_from_2024[] = {
    pos_f10_2060_gewonebezoldiginge, pos_f10_2074_bedrijfsvoorheffing, pos_f10_2076_voordelenaardbedrag,
    pos_f10_2078_compensationamountwithoutstandards, pos_f10_2086_openbaargemeenschap,
    pos_f10_2088_andervervoermiddel,
};

// The columns behind 2059, each once, in the order of FicheTotals::f10_2059_columns.
struct Columns {
    std::array<std::size_t, input::maxcols> at{};
    std::size_t count = 0;
};
constexpr Columns each_once(std::initializer_list<std::span<const std::size_t>> parts) {
    Columns columns;
    for (const std::span<const std::size_t> part : parts)
        for (const std::size_t column : part)
            if (std::find(columns.at.begin(), columns.at.begin() + columns.count, column) ==
                columns.at.begin() + columns.count)
                columns.at[columns.count++] = column;
    return columns;
}
constexpr Columns behind_2059_2023 = each_once({pay_and_benefits, transport_2023, control_2023});
constexpr Columns behind_2059_from_2024 = each_once({pay_and_benefits, transport_from_2024, control_from_2024});

constexpr FicheTotals totals_2023 = {pay_and_benefits, transport_2023, control_2023,
                                     {behind_2059_2023.at.data(), behind_2059_2023.count}};
constexpr FicheTotals totals_from_2024 = {pay_and_benefits, transport_from_2024, control_from_2024,
                                          {behind_2059_from_2024.at.data(), behind_2059_from_2024.count}};

constexpr IncomeYear years[] = {
    {2023, fiches_2023, totals_2023, OutputFormat::belcotax_xml},
    {2024, fiches_2024, totals_from_2024, OutputFormat::belcotax_xml},
    {2025, fiches_2025, totals_from_2024, OutputFormat::belcotax_xml},
    {2026, fiches_2026, totals_from_2024, OutputFormat::json_lines},
};

// C3's allowed list: the years above, as the numbers its rule compares (2024 and 2024.0
// alike); a workbook for any other year fails.
template <std::size_t... i>
constexpr std::array<AllowedValue, sizeof...(i)> year_values(std::index_sequence<i...>) {
    return {AllowedValue{static_cast<double>(years[i].year)}...};
}
constexpr std::array<AllowedValue, std::size(years)> the_income_years =
    year_values(std::make_index_sequence<std::size(years)>{});

// The general fields, after the years, whose numbers C3's rule takes.
constexpr GeneralValue cell(input::CellValue GeneralData::*member) { return {.cell = member}; }
constexpr GeneralValue fixed(const char* text) { return {.fixed = text}; }
constexpr GeneralValue run_date() { return {.text = &GeneralData::v0011_aanmaakdatum}; }

// The elements each general cell's whole text goes into.
constexpr const Element* year_elements[] = {&el::v0002_inkomstenjaar, &el::a1002_inkomstenjaar,
                                            &el::f2002_inkomstenjaar, &el::r8002_inkomstenjaar,
                                            &el::r9002_inkomstenjaar};
constexpr const Element* bestandtype_elements[] = {&el::v0010_bestandtype};
constexpr const Element* sequentieelnr_elements[] = {&el::v0012_sequentieelnr};
constexpr const Element* naam_elements[] = {&el::v0014_naam};
constexpr const Element* adres_elements[] = {&el::v0015_adres, &el::a1013_adresnl};
constexpr const Element* postcode_elements[] = {&el::v0016_postcode, &el::a1014_postcodebelgisch};
constexpr const Element* gemeente_elements[] = {&el::v0017_gemeente, &el::a1015_gemeente};
constexpr const Element* telefoon_elements[] = {&el::v0018_telefoonnummer, &el::a1017_telefoonnummer};
constexpr const Element* contact_elements[] = {&el::v0021_contactpersoon, &el::a1019_contactpersoon};
constexpr const Element* email_elements[] = {&el::v0023_emailadres, &el::a1038_emailadres};
constexpr const Element* registratie_elements[] = {&el::v0024_nationaalnr, &el::a1005_registratienummer,
                                                   &el::f2005_registratienummer, &el::r8005_registratienummer};
constexpr const Element* nationaalnummer_elements[] = {&el::v0030_nationaalnummer};
constexpr const Element* division_elements[] = {&el::a1007_division, &el::f2007_division, &el::r8007_division};

// clang-format off
constexpr GeneralField algemeen_fields[] = {
    // field identifier, value checked, rules: type nullable min max allowed regex limit; elements; template and guide
    {el::v0002_inkomstenjaar.name, cell(&GeneralData::v0002_inkomstenjaar),
     {number, false, 4, 4, the_income_years, {}, no_limit}, year_elements,
     {"Inkomstenjaar", "{}: het inkomstenjaar van deze aangifte.", Format::whole, 0, "{}"}},
    {el::v0010_bestandtype.name, cell(&GeneralData::v0010_bestandtype),
     {string, false, 8, 8, bestandtypes, {}, no_limit}, bestandtype_elements,
     {"Bestandtype", "Kies BELCOTAX voor de echte aangifte of BELCOTST voor een testzending.", Format::text, 0,
      "`BELCOTAX` (echte aangifte) of `BELCOTST` (test)"}},
    {el::v0011_aanmaakdatum.name, run_date(), {string, false, 10, 10, {}, {}, no_limit}},
    {el::v0012_sequentieelnr.name, cell(&GeneralData::v0012_sequentieelnr),
     {number, false, 1, 4, {}, {}, no_limit}, sequentieelnr_elements,
     {"Volgnummer verzending", "{}, bv. 1 voor de eerste verzending.", Format::whole, 0, "{}, bv. 1"}},
    {el::v0014_naam.name, cell(&GeneralData::v0014_naam),
     {string, false, 1, 41, {}, {}, no_limit}, naam_elements,
     {"Naam werkgever", "{}, bv. Bakkerij Peeters Bv.", Format::text, 0, "{}"}},
    {el::v0015_adres.name, cell(&GeneralData::v0015_adres),
     {string, false, 1, 200, {}, {}, no_limit}, adres_elements,
     {"Adres werkgever", "Straat en nummer, {}, bv. Kerkstraat 12.", Format::text, 0, "straat en nummer, {}"}},
    {el::v0016_postcode.name, cell(&GeneralData::v0016_postcode),
     {number, false, 4, 4, {}, digits, no_limit}, postcode_elements,
     {"Postcode werkgever", "{}, bv. 2000.", Format::whole, 0, "{}, bv. 2000"}},
    {el::v0017_gemeente.name, cell(&GeneralData::v0017_gemeente),
     {string, false, 1, 27, {}, {}, no_limit}, gemeente_elements,
     {"Gemeente werkgever", "{}, bv. Antwerpen.", Format::text, 0, "{}"}},
    {el::v0018_telefoonnummer.name, cell(&GeneralData::v0018_telefoonnummer),
     {string, false, 12, 12, {}, {}, no_limit}, telefoon_elements,
     {"Telefoonnummer", "{}, spaties meegeteld, bv. 03 234 56 78.", Format::text, 0,
      "{}, spaties meegeteld, bv. `03 234 56 78`"}},
    {el::v0021_contactpersoon.name, cell(&GeneralData::v0021_contactpersoon),
     {string, false, 1, 34, {}, {}, no_limit}, contact_elements,
     {"Contactpersoon", "{}, bv. Dienst Lonen.", Format::text, 0, "{}"}},
    {el::v0022_taalcode.name, fixed(input::v0022_taalcode), {string, false, {}, {}, {}, {}, no_limit}},
    {el::v0023_emailadres.name, cell(&GeneralData::v0023_emailadres),
     {string, false, 1, 44, {}, email, no_limit}, email_elements,
     {"E-mailadres", "{}, bv. lonen@bakkerij-peeters.be.", Format::text, 0, "{}, met @ en een punt na de @"}},
    {el::v0024_nationaalnr.name, cell(&GeneralData::v0024_nationaalnr),
     {string, false, 10, 10, {}, digits, no_limit}, registratie_elements,
     {"Ondernemingsnummer", "{}, zonder punten of spaties, bv. 0412345614.", Format::text, 0,
      "{}, bv. `0412345614`", nullptr,
      {enterprise_number_check,
       "Oranje: begint niet met 0 of 1, of de controlecijfers kloppen niet; de administratie weigert het."}},
     StrictCheck::enterprise_number},
    {el::v0025_typeenvoi.name, fixed(input::v0025_typeenvoi), {string, false, {}, {}, {}, {}, no_limit}},
    {el::v0028_landwoonplaats.name, fixed(input::v0028_landwoonplaats), {string, false, 1, 5, {}, {}, no_limit}},
    {el::v0030_nationaalnummer.name, cell(&GeneralData::v0030_nationaalnummer),
     {any, true, 11, 11, {}, digits, no_limit}, nationaalnummer_elements,
     {"Rijksregisternr. (facultatief)",
      "Mag leeg blijven. Anders {}, zonder punten of streepjes, bv. 85010112387.", Format::text, 0,
      "mag leeg blijven; anders {}", nullptr, national_number_warning},
     StrictCheck::national_number},
    {el::a1007_division.name, cell(&GeneralData::a1007_division),
     {number, false, 1, 4, {}, digits, no_limit}, division_elements,
     {"Afdelingsnummer", "{}, bv. 1. Komt in elke fiche en op elke afdruklijn.", Format::whole, 0, "{}, bv. 1"}},
};
// clang-format on

// The general cells of a year in the JSON Lines sending: the same cells, without the values
// the XML's run supplies. The file type (C4), the sequence number (C5) and the sender's
// national number (C21) have no place in the sending: any value there is ignored. The
// street takes 100 characters, the telephone number must have an international form, the
// e-mail address and the enterprise number are held to the sending's patterns.
constexpr GeneralField ignored(GeneralField field, const char* label, const char* hint) {
    field.rules = {any, true, {}, {}, {}, {}, no_limit};
    field.elements = {};
    field.sheet = {label, hint, Format::general, 0, "leeg laten: wordt genegeerd"};
    field.strict = StrictCheck::none;
    return field;
}
constexpr GeneralField for_the_sending(GeneralField field) {
    if (field.value.cell == &GeneralData::v0010_bestandtype)
        return ignored(field, "Bestandtype (niet voor 2026)",
                       "Leeg laten: inkomstenjaar 2026 kent geen bestandtype. Een test is een zending in de "
                       "testomgeving van Belcotax-on-web.");
    if (field.value.cell == &GeneralData::v0012_sequentieelnr)
        return ignored(field, "Volgnummer (niet voor 2026)",
                       "Leeg laten: inkomstenjaar 2026 kent geen volgnummer. Een fiche die opnieuw verzonden "
                       "wordt, vervangt de vorige.");
    if (field.value.cell == &GeneralData::v0030_nationaalnummer)
        return ignored(field, "Rijksregisternr. (niet 2026)",
                       "Leeg laten: inkomstenjaar 2026 neemt dit nummer niet op.");
    if (field.value.cell == &GeneralData::v0015_adres) field.rules.maxlength = 100;
    if (field.value.cell == &GeneralData::v0018_telefoonnummer) {
        field.rules = {string, false, 9, 20, {}, {}, no_limit, nullptr, ValueForm::international_phone};
        field.elements = {};
        field.sheet.hint = "Met netnummer of landnummer, {}, bv. 03 234 56 78 of +32 3 234 56 78.";
        field.sheet.guide = "met netnummer of landnummer, {}, bv. `03 234 56 78` of `+32 3 234 56 78`";
    }
    if (field.value.cell == &GeneralData::v0023_emailadres) field.rules.regex = sending::email_pattern;
    if (field.value.cell == &GeneralData::v0024_nationaalnr) field.rules.form = ValueForm::enterprise_number;
    return field;
}
constexpr std::size_t cells_of(std::span<const GeneralField> fields) {
    std::size_t count = 0;
    for (const GeneralField& field : fields) count += field.value.cell != nullptr ? 1 : 0;
    return count;
}
constexpr std::array<GeneralField, cells_of(algemeen_fields)> sending_fields = [] {
    std::array<GeneralField, cells_of(algemeen_fields)> fields{};
    std::size_t next = 0;
    for (const GeneralField& field : algemeen_fields)
        if (field.value.cell != nullptr) fields[next++] = for_the_sending(field);
    return fields;
}();

}  // namespace

std::span<const GeneralField> schema_algemeen(const IncomeYear& year) {
    switch (year.format) {
        case OutputFormat::belcotax_xml: return algemeen_fields;
        case OutputFormat::json_lines: return sending_fields;
    }
    return algemeen_fields;
}

const std::span<const IncomeYear> income_years{years};

const IncomeYear& income_year_of(const input::CellValue& c3) {
    for (const IncomeYear& year : years) {
        if (const auto* whole = std::get_if<std::int64_t>(&c3); whole && *whole == year.year) return year;
        if (const auto* decimal = std::get_if<double>(&c3); decimal && *decimal == year.year) return year;
    }
    return years[0];
}

const IncomeYear& income_year(int year) {
    for (const IncomeYear& known : years)
        if (known.year == year) return known;
    assert(false && "a year of income_years");
    return years[0];
}

}  // namespace fields
