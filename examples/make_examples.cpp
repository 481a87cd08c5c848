// Writes the bundled example: a small input workbook with two employees (lonen.xlsx) and
// a print template with one header row (28110_GEN_PRINT.xlsx), into the given folder.
#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/files.h"

namespace {

struct GeneralCell {
    int row;  // 1-based sheet row of column C
    const char* text;
    double number;
    bool is_number;
};

constexpr GeneralCell general_cells[] = {
    {3, nullptr, 2023, true},
    {4, "BELCOTAX", 0, false},
    {5, nullptr, 1, true},
    {9, "Bakkerijgroep Lindeveld & Beukenhof Vzw", 0, false},
    {10, "Kerkstraat 12", 0, false},
    {11, nullptr, 2000, true},
    {12, "Antwerpen", 0, false},
    {13, "03 234 56 78", 0, false},
    {14, "0412345678", 0, false},
    {19, "Dienst Lonen", 0, false},
    {20, "lonen@lindeveld.be", 0, false},
    {25, nullptr, 1, true},
};

// One fiche cell: column index 0..24, and its content.
struct FicheCell {
    int column;
    enum { text, number, date } kind;
    const char* s;
    double n;
    lxw_datetime d;
};

constexpr FicheCell row4[] = {
    {0, FicheCell::number, nullptr, 85010112345.0, {}},
    {1, FicheCell::text, "Voorbeeld", 0, {}},
    {2, FicheCell::text, "Els", 0, {}},
    {3, FicheCell::text, "Molenstraat 5", 0, {}},
    {4, FicheCell::number, nullptr, 2000, {}},
    {5, FicheCell::text, "Antwerpen", 0, {}},
    {6, FicheCell::number, nullptr, 150, {}},
    {7, FicheCell::date, nullptr, 0, {1985, 1, 1, 0, 0, 0}},
    {14, FicheCell::number, nullptr, 12.5, {}},
    {15, FicheCell::number, nullptr, 231.25, {}},
    {16, FicheCell::number, nullptr, 150, {}},
    {18, FicheCell::number, nullptr, 32500.55, {}},
    {19, FicheCell::number, nullptr, 7250.1, {}},
    {20, FicheCell::text, "A", 0, {}},
    {21, FicheCell::number, nullptr, 120, {}},
};

constexpr FicheCell row5[] = {
    {1, FicheCell::text, "Proefmans", 0, {}},
    {2, FicheCell::text, "Marc", 0, {}},
    {3, FicheCell::text, "Rue de la Gare 8", 0, {}},
    {5, FicheCell::text, "Rijsel", 0, {}},
    {6, FicheCell::number, nullptr, 111, {}},
    {7, FicheCell::date, nullptr, 0, {1990, 7, 15, 0, 0, 0}},
    {8, FicheCell::text, "Brugge", 0, {}},
    {9, FicheCell::text, "59000", 0, {}},
    {10, FicheCell::text, "TIN4477120", 0, {}},
    {11, FicheCell::date, nullptr, 0, {2023, 3, 1, 0, 0, 0}},
    {12, FicheCell::date, nullptr, 0, {2023, 11, 30, 0, 0, 0}},
    {13, FicheCell::number, nullptr, 0, {}},
    {17, FicheCell::number, nullptr, 89.99, {}},
    {18, FicheCell::number, nullptr, 21000, {}},
    {19, FicheCell::number, nullptr, 4321.5, {}},
    {22, FicheCell::number, nullptr, 60.4, {}},
    {23, FicheCell::number, nullptr, 25.5, {}},
    {24, FicheCell::number, nullptr, 10, {}},
};

constexpr const char* fiche_headers[25] = {
    "f2011_nationaalnr", "f2013_naam", "f2114_voornamen", "f2015_adres",
    "f2016_postcodebelgisch", "f2017_gemeente", "f2018_landwoonplaats", "f2012_geboortedatum",
    "f2105_birthplace", "f2112_buitenlandspostnummer", "f10_2109_fiscaalidentificat",
    "f10_2055_datumvanindienstt", "f10_2056_datumvanvertrek", "f10_2041_overheidspersoneel",
    "f10_2058_km", "f10_2071_totalevergoeding", "f10_2086_openbaargemeenschap",
    "f10_2088_andervervoermiddel", "f10_2060_gewonebezoldiginge", "f10_2074_bedrijfsvoorheffing",
    "f10_2099_aard", "f10_2076_voordelenaardbedrag",
    "f10_2078_compensationamountwithoutstandards", "f10_2201_compensationwithdocuments",
    "f10_2200_compensationwithstandards"};

constexpr const char* print_headers[34] = {
    "werkgever_naam", "werkgever_adres", "werkgever_postcode", "werkgever_gemeente",
    "werkgever_ondernemingsnr", "afdeling", "volgnummer", "rijksregisternr", "naam",
    "voornamen", "adres", "postcode", "gemeente", "landcode", "geboortedatum", "geboorteplaats",
    "buitenlandse_postcode", "fiscaal_id", "datum_in_dienst", "datum_uit_dienst",
    "overheidspersoneel", "km_fiets", "fietsvergoeding", "openbaar_vervoer", "ander_vervoer",
    "bezoldiging", "bedrijfsvoorheffing", "aard_voordelen", "voordelen_bedrag",
    "vergoeding_zonder_normen", "vergoeding_met_bewijsstukken", "vergoeding_met_normen",
    "totaal_bezoldiging", "totaal_vervoer"};

void write_row(lxw_worksheet* sheet, lxw_row_t row, const FicheCell* cells, std::size_t count,
               lxw_format* date_format) {
    for (std::size_t i = 0; i < count; ++i) {
        const FicheCell& c = cells[i];
        auto col = static_cast<lxw_col_t>(c.column);
        switch (c.kind) {
            case FicheCell::text: worksheet_write_string(sheet, row, col, c.s, nullptr); break;
            case FicheCell::number: worksheet_write_number(sheet, row, col, c.n, nullptr); break;
            case FicheCell::date: {
                lxw_datetime d = c.d;
                worksheet_write_datetime(sheet, row, col, &d, date_format);
                break;
            }
        }
    }
}

bool write_input(const std::filesystem::path& path) {
    lxw_workbook* wb = workbook_new(files::library_path(path).c_str());
    if (!wb) return false;
    lxw_worksheet* general = workbook_add_worksheet(wb, "Algemeen");
    lxw_worksheet* fiches = workbook_add_worksheet(wb, "Fische28110");
    lxw_format* date_format = workbook_add_format(wb);
    format_set_num_format(date_format, "dd/mm/yyyy");
    for (const auto& c : general_cells) {
        auto row = static_cast<lxw_row_t>(c.row - 1);
        if (c.is_number)
            worksheet_write_number(general, row, 2, c.number, nullptr);
        else
            worksheet_write_string(general, row, 2, c.text, nullptr);
    }
    for (lxw_col_t col = 0; col < 25; ++col) worksheet_write_string(fiches, 1, col, fiche_headers[col], nullptr);
    write_row(fiches, 3, row4, std::size(row4), date_format);
    write_row(fiches, 4, row5, std::size(row5), date_format);
    return workbook_close(wb) == LXW_NO_ERROR;
}

bool write_print_template(const std::filesystem::path& path) {
    lxw_workbook* wb = workbook_new(files::library_path(path).c_str());
    if (!wb) return false;
    lxw_worksheet* sheet = workbook_add_worksheet(wb, "Afdruk");
    for (lxw_col_t col = 0; col < 34; ++col) worksheet_write_string(sheet, 0, col, print_headers[col], nullptr);
    return workbook_close(wb) == LXW_NO_ERROR;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: make_examples MAP\n");
        return 2;
    }
    const std::filesystem::path folder = files::arguments(argc, argv).front();
    if (!write_input(folder / "lonen.xlsx") || !write_print_template(folder / "28110_GEN_PRINT.xlsx")) {
        std::fprintf(stderr, "make_examples: kan de voorbeeldbestanden niet schrijven in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
