/*
 * Holds one table of functions and settings per output format and finds the right one by the
 * format an income year names. Callers work through the returned Writer and need not know which
 * format is behind it.
 */
#include "output/writer.h"

#include <cassert>

#include "output/json_sending.h"
#include "output/xml_declaration.h"

namespace output {
namespace {

// record_key keeps its default nullptr, since an XML fiche replaces no other.
constexpr Writer xml_writer = {
    .format = fields::OutputFormat::belcotax_xml,
    .suffix = ".xml",
    .mode = files::Mode::text,  // CR LF on Windows, as the administration's upload has always taken
    .begin = open_document,
    .record = append_fiche_record,
    .end = close_document,
    .general_texts = general_texts,
    .fiche_texts = fiche_texts,
    .total_texts = total_texts,
    .first_uncarried = xml_first_uncarried,
};

constexpr Writer json_lines_writer = {
    .format = fields::OutputFormat::json_lines,
    .suffix = ".jsonl",
    .mode = files::Mode::binary,  // CR LF written by the writer, as the administration's example has it
    .begin = open_sending,
    .record = append_sending_fiche,
    .end = close_sending,
    .general_texts = sending_general_texts,
    .fiche_texts = sending_fiche_texts,
    .total_texts = sending_total_texts,
    .first_uncarried = json_first_uncarried,
    .record_key = sending_record_key,
};

// Both lookups below walk this list, so a writer left out of it cannot be found.
constexpr const Writer* all_writers[] = {&xml_writer, &json_lines_writer};

}  // namespace

const Writer& writer_of(const fields::IncomeYear& year) {
    for (const Writer* writer : all_writers)
        if (writer->format == year.format) return *writer;
    // In a build with NDEBUG the assert disappears and the XML writer is returned.
    assert(false && "every format of the catalogue has its writer");
    return xml_writer;
}

std::span<const Writer* const> writers() { return all_writers; }

}  // namespace output
