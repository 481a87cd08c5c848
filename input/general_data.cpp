#include "input/general_data.h"

#include "xlsx/workbook.h"

namespace input {

namespace {

// Column C of the general sheet: the row of each cell and the member it feeds.
constexpr GeneralCell cell_map[] = {
    {3, &GeneralData::v0002_inkomstenjaar},
    {4, &GeneralData::v0010_bestandtype},
    {5, &GeneralData::v0012_sequentieelnr},
    {9, &GeneralData::v0014_naam},
    {10, &GeneralData::v0015_adres},
    {11, &GeneralData::v0016_postcode},
    {12, &GeneralData::v0017_gemeente},
    {13, &GeneralData::v0018_telefoonnummer},
    {14, &GeneralData::v0024_nationaalnr},
    {19, &GeneralData::v0021_contactpersoon},
    {20, &GeneralData::v0023_emailadres},
    {21, &GeneralData::v0030_nationaalnummer},
    {25, &GeneralData::a1007_division},
};

constexpr std::uint32_t general_column = 3;  // C
constexpr std::uint32_t last_general_row = 25;

}  // namespace

const std::span<const GeneralCell> general_cells{cell_map};

bool read_general_data(const xlsx::Workbook& workbook, GeneralData& out, xlsx::Error& error) {
    for (const GeneralCell& cell : general_cells) out.*cell.member = CellValue{};
    std::optional<xlsx::SheetStream> stream = workbook.stream_sheet(0, error);
    if (!stream) return false;

    // Rows come in ascending order, so nothing after row 25 can matter.
    xlsx::Row row;
    while (stream->next(row)) {
        if (row.number > last_general_row) return true;
        for (const GeneralCell& cell : general_cells) {
            if (static_cast<std::uint32_t>(cell.row) != row.number) continue;
            for (const xlsx::Cell& c : row.cells)
                if (c.column == general_column) out.*cell.member = c.value;
        }
    }
    if (stream->error()) {
        error = stream->error();
        return false;
    }
    return true;
}

}  // namespace input
