// End to end: a chosen workbook through the choice checks and the run, as the headless
// command does it, with recorded boxes and a fixed date.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/paths.h"
#include "tests/support/example_workbook.h"
#include "tests/support/zip_fixture.h"

namespace fs = std::filesystem;

namespace {

struct Recorder {
    std::vector<std::string> boxes;  // "title|text"
    int pauses = 0;

    app::Seams seams() {
        auto box = [this](std::string_view title, std::string_view text) {
            boxes.push_back(std::string(title) + "|" + std::string(text));
        };
        return app::Seams{box, box, [] { return app::Date{2024, 2, 15}; }, [this](int) { ++pauses; }};
    }
};

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_cwd = fs::current_path();
        dir = fixture::fresh_folder("run");
        input = dir / "lonen.xlsx";
        fixture::write_print_template(dir / "28110_GEN_PRINT.xlsx");
    }
    void TearDown() override {
        fs::current_path(previous_cwd);
        fs::remove_all(dir);
    }

    int convert(const fs::path& path) {
        const std::string arg = app::path_text(path);
        const std::vector<std::string_view> args{arg};
        return app::convert_command(args, recorder.seams(), out, err);
    }

    fs::path previous_cwd, dir, input;
    Recorder recorder;
    std::ostringstream out, err;
};

TEST_F(RunTest, WorkedExampleGivesTheDeclarationTextAndBothPaths) {
    fixture::write_workbook(input, fixture::worked_example());
    ASSERT_EQ(convert(input), app::exit_converted) << err.str();

    EXPECT_EQ(fixture::read_file(dir / "lonen.xml"), fixture::read_file(fixture::data_folder() / "worked_example.xml"));
    EXPECT_TRUE(fs::is_regular_file(dir / "lonen_GEN_PRINT.xlsx"));
    EXPECT_FALSE(fs::exists(dir / "Fische28110_ERROR.txt"));
    const std::string xml = app::path_text(dir / "lonen.xml");
    const std::string print = app::path_text(dir / "lonen_GEN_PRINT.xlsx");
    EXPECT_EQ(out.str(), xml + "\n" + print + "\n");
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0],
              "Validatie|Het excel bestand wordt gevalideerd op mogelijke fouten. Click ok om deze controle te starten.");
    EXPECT_EQ(recorder.boxes[1], "Fische281.10 en GEN_PRINT bestand \n aangemaakt \n|" + xml + "\n\n" + print);
    // Nothing but the outputs is left beside the input: no temporary files.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 4);
}

TEST_F(RunTest, WorkbookWithErrorsWritesOnlyTheReportAndKeepsEarlierOutputs) {
    auto spec = fixture::worked_example();
    spec.general[{3, 3}] = 2022.0;                   // a year other than 2023
    spec.fiches[{5, 2}] = std::monostate{};          // surname of row 5 left empty (styled cell)
    spec.fiches[{7, 30}] = std::string("notitie");   // a note far right extends the rows to 7
    fixture::write_workbook(input, spec);
    fixture::write_file(dir / "lonen.xml", "oude aangifte");
    fixture::write_file(dir / "lonen_GEN_PRINT.xlsx", "oude afdruk");
    fixture::write_file(dir / "Fische28110_ERROR.txt", "oude fout\n");

    EXPECT_EQ(convert(input), app::exit_input_errors);

    EXPECT_EQ(fixture::read_file(dir / "lonen.xml"), "oude aangifte");
    EXPECT_EQ(fixture::read_file(dir / "lonen_GEN_PRINT.xlsx"), "oude afdruk");
    const std::string report = fixture::read_file(dir / "Fische28110_ERROR.txt");
    EXPECT_EQ(report.find("oude fout"), std::string::npos);
    EXPECT_EQ(report.rfind("Blad Algemeen: {'v0002_inkomstenjaar': [", 0), 0u) << report;
    EXPECT_NE(report.find("Blad Fische28110: cel:(5,1) value: None {'f2013_naam': ["), std::string::npos) << report;
    // Rows 6 and 7 are empty data rows: their required fields fail too.
    EXPECT_NE(report.find("cel:(7,5) value: None {'f2017_gemeente'"), std::string::npos) << report;
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[1],
              "Fouten gevonden|Welke fouten dit zijn kan je lezen in Fische28110_ERROR.txt\n Verbeter deze fouten en start het conversieprogramma dan opnieuw.");
}

TEST_F(RunTest, XmlWriteFailureKeepsNoPrintWorkbookAndShowsThePath) {
    fixture::write_workbook(input, fixture::worked_example());
    fs::create_directory(dir / "lonen.xml");  // a folder in the way of the declaration

    EXPECT_EQ(convert(input), app::exit_failed);

    EXPECT_TRUE(fs::is_directory(dir / "lonen.xml"));
    EXPECT_FALSE(fs::exists(dir / "lonen_GEN_PRINT.xlsx"));
    ASSERT_FALSE(recorder.boxes.empty());
    EXPECT_EQ(recorder.boxes.back(),
              "Kan bestand niet aanmaken, bestand is in gebruik|" + app::path_text(dir / "lonen.xml"));
    EXPECT_EQ(out.str(), "");
}

TEST_F(RunTest, PrintSaveFailureKeepsTheXml) {
    fixture::write_workbook(input, fixture::worked_example());
    fs::create_directory(dir / "lonen_GEN_PRINT.xlsx");

    EXPECT_EQ(convert(input), app::exit_failed);

    EXPECT_TRUE(fs::is_regular_file(dir / "lonen.xml"));
    EXPECT_EQ(recorder.boxes.back(),
              "Kan bestand niet aanmaken, bestand is in gebruik|" + app::path_text(dir / "lonen_GEN_PRINT.xlsx"));
}

TEST_F(RunTest, RefusedChoicesChangeNothing) {
    struct Case {
        std::string name;
        bool with_template;
        std::string box_title;
    };
    const Case cases[] = {
        {"lonen.XLSX", true, "Verkeerd bestand"},
        {"lonen", true, "Verkeerd bestand"},
        {"lonen.xlsx", false, "Programma stopt wegens verschillende bestandslokatie"},
        {"28110.xlsx", true, "Verkeerde bestandsnaam"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.boxes.clear();
        if (!c.with_template) {
            fs::remove(dir / "28110_GEN_PRINT.xlsx");
        } else if (!fs::exists(dir / "28110_GEN_PRINT.xlsx")) {
            fixture::write_print_template(dir / "28110_GEN_PRINT.xlsx");
        }
        const std::string template_before = c.with_template ? fixture::read_file(dir / "28110_GEN_PRINT.xlsx") : "";
        fixture::write_workbook(dir / c.name, fixture::worked_example());

        EXPECT_EQ(convert(dir / c.name), app::exit_failed);

        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].substr(0, recorder.boxes[0].find('|')), c.box_title);
        if (c.with_template) {
            EXPECT_EQ(fixture::read_file(dir / "28110_GEN_PRINT.xlsx"), template_before);
        }
        EXPECT_FALSE(fs::exists(dir / "Fische28110_ERROR.txt"));
        fs::remove(dir / c.name);
    }
}

TEST_F(RunTest, MissingTemplateMessageNamesTheChosenFile) {
    fs::remove(dir / "28110_GEN_PRINT.xlsx");
    fixture::write_workbook(input, fixture::worked_example());
    EXPECT_EQ(convert(input), app::exit_failed);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0], "Programma stopt wegens verschillende bestandslokatie|"
                                 "Het bestand 28110_GEN_PRINT.xlsx moet in dezelfde folder staan als het " +
                                     app::path_text(input) + " bestand");
}

TEST_F(RunTest, UnreadableWorkbooksEndBeforeAnythingIsDeleted) {
    fixture::write_file(dir / "Fische28110_ERROR.txt", "oude fout\n");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no zip", "dit is geen werkmap"},
        {"old xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.boxes.clear();
        fixture::write_file(input, c.bytes);
        EXPECT_EQ(convert(input), app::exit_failed);
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].rfind("Excel bestand niet leesbaar|", 0), 0u) << recorder.boxes[0];
        EXPECT_EQ(fixture::read_file(dir / "Fische28110_ERROR.txt"), "oude fout\n");
    }
}

TEST_F(RunTest, OneSheetWorkbookIsRefused) {
    fixture::write_zip(input, fixture::workbook_parts({"<row r=\"3\"><c r=\"C3\"><v>2023</v></c></row>"}));
    EXPECT_EQ(convert(input), app::exit_failed);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_NE(recorder.boxes[0].find("twee werkbladen"), std::string::npos);
}

TEST_F(RunTest, UnreadableTemplateStopsBeforeTheReportIsTouched) {
    fixture::write_workbook(input, fixture::worked_example());
    fixture::write_file(dir / "28110_GEN_PRINT.xlsx", "kapot");
    fixture::write_file(dir / "Fische28110_ERROR.txt", "oude fout\n");
    EXPECT_EQ(convert(input), app::exit_failed);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].rfind("Afdruksjabloon niet leesbaar|", 0), 0u);
    EXPECT_EQ(fixture::read_file(dir / "Fische28110_ERROR.txt"), "oude fout\n");
}

TEST(ConvertCommand, UsageAndVersion) {
    Recorder recorder;
    std::ostringstream out, err;
    EXPECT_EQ(app::convert_command({}, recorder.seams(), out, err), app::exit_failed);
    EXPECT_NE(err.str().find("gebruik"), std::string::npos);
    const std::vector<std::string_view> version{"--version"};
    EXPECT_EQ(app::convert_command(version, recorder.seams(), out, err), app::exit_converted);
    EXPECT_NE(out.str().find("fiche28110-convert "), std::string::npos);
}

TEST(Paths, FolderNameAndExtension) {
    EXPECT_EQ(app::input_folder("C:/data/lonen.xlsx"), "C:/data");
    EXPECT_EQ(app::input_folder("C:/lonen.xlsx"), "C:/");
    EXPECT_EQ(app::input_folder("/lonen.xlsx"), "/");
    EXPECT_EQ(app::input_file_name("C:/data/lonen.xlsx"), "lonen.xlsx");
    EXPECT_EQ(app::extension_of("C:/data/lonen.xlsx"), ".xlsx");
    EXPECT_EQ(app::extension_of("C:/data/.xlsx"), "");
    EXPECT_EQ(app::extension_of("C:/data.d/lonen"), "");
    EXPECT_EQ(app::replace_extension("D:/Loonadministratie/fiches 2023.xlsx", ".xml"),
              "D:/Loonadministratie/fiches 2023.xml");
    EXPECT_EQ(app::replace_extension("C:/data/lonen.xls", "_GEN_PRINT.xlsx"), "C:/data/lonen_GEN_PRINT.xlsx");
}

}  // namespace
