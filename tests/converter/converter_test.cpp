/*
 * Runs the line-based converter from the fixture end to end, with a fake export that records its
 * arguments instead of writing a real format. Each test adds ".lst" sources, sets export info,
 * filters or sort fields, calls Execute, and then checks ErrorText, the fake's call count and the
 * files on disk. The tests show that refusals (an empty filter, a bad or existing destination, an
 * output that is also an input, no data, too many records for the format) come before the export
 * and leave an earlier destination as it was. Saving and loading the configuration, description
 * file names and the format registry lookups are checked on their own.
 */
#include "converter/custom_converter.h"

#include <gtest/gtest.h>

#include "common/scripted_user_interaction.h"
#include "converter_fixture.h"
#include "export/export_formats.h"
#include "support/test_folder.h"

namespace vk::test {
namespace {

class FakeExport : public IExportRun {
public:
    // Records every argument and writes small files only when succeed is set, so that a test can
    // tell whether a failed run left earlier files in place.
    bool Export(const std::string& destination, const std::string& descriptionFile, bool offerToOpen,
                const std::string& formatOptions, const TDataFieldDefs&, std::int32_t exportFormat) override {
        ++calls;
        this->destination = destination;
        this->description = descriptionFile;
        this->offerToOpen = offerToOpen;
        this->options = formatOptions;
        this->format = exportFormat;
        // Like the real run: the files appear only when the export succeeded.
        if (!succeed) return false;
        std::ofstream(destination) << "daten";
        if (!descriptionFile.empty()) std::ofstream(descriptionFile) << "beschreibung";
        return true;
    }
    // Lets the converter tell a user's cancel from a failure after Export has returned false.
    bool Cancelled() const override { return cancelled; }
    bool succeed = true;
    bool cancelled = false;
    int calls = 0;
    std::string destination, description, options;
    bool offerToOpen = false;
    std::int32_t format = 0;
};

class ConverterTest : public TempDirTest {
protected:
    // The converter takes ownership of the fake; exporter stays as a plain pointer for the checks
    // and is valid only while converter lives.
    void SetUp() override {
        TempDirTest::SetUp();
        converter = CreateFrame<LineConverter>();
        auto exportRun = std::make_unique<FakeExport>();
        exporter = exportRun.get();
        converter->ExportManager = std::move(exportRun);
        // The default destination lies in the test folder, and its description file is derived
        // from it as "ziel-descr.txt".
        converter->ExportInfo.DestinationFile = (dir / "ziel.xls").string();
    }
    void TearDown() override {
        // The converter is destroyed first, while the test folder and the temporary-folder
        // variable still exist.
        converter.reset();
        TempDirTest::TearDown();
    }
    TfcCustomManager& Manager() { return *converter->Manager; }
    void AddSource(const std::string& name, const std::string& lines) {
        Manager().Loader->Files.Add(Write(name, lines), true);
    }
    std::string Destination() const { return converter->ExportInfo.DestinationFile; }

    ScriptedUserInteraction ui;
    UserInteractionGuard guard{ui};
    std::unique_ptr<LineConverter> converter;
    FakeExport* exporter = nullptr;
};

TEST_F(ConverterTest, ExecuteExportsTheResult) {
    AddSource("a.lst", "1;b\n2;a");
    // Two records, a description file and format options: the fake must see the destination, the
    // derived description name, offerToOpen set, and the options unchanged.
    converter->ExportInfo.FormatOptions = "1|;";
    converter->ExportInfo.WriteDescription = true;
    EXPECT_TRUE(converter->Execute()) << converter->ErrorText;
    EXPECT_EQ(exporter->calls, 1);
    EXPECT_EQ(exporter->destination, Destination());
    EXPECT_EQ(exporter->description, (dir / "ziel-descr.txt").string());
    EXPECT_TRUE(exporter->offerToOpen);
    EXPECT_EQ(exporter->options, "1|;");
    // ExportFormat was not set in this test, so efExcel97 is what a fresh converter exports.
    EXPECT_EQ(exporter->format, efExcel97);
    EXPECT_EQ(Manager().ResultCount(), 2);
    // After the run the source file is closed again.
    EXPECT_FALSE(Manager().Loader->Files[0].IsOpen());
}

// A failed export keeps the previous files (the converter removes nothing itself); the user's
// cancel ends as a cancel, not as a failure.
TEST_F(ConverterTest, FailedOrCancelledExportKeepsThePreviousFiles) {
    AddSource("a.lst", "1;b");
    converter->ExportInfo.WriteDescription = true;
    Write("ziel.xls", "vorher");
    Write("ziel-descr.txt", "vorher");
    exporter->succeed = false;
    // The first run fails without a cancel and the second with one. Neither replaces the files
    // written beforehand, because the fake writes nothing while succeed is false.
    EXPECT_FALSE(converter->Execute());
    EXPECT_EQ(converter->ErrorText, "Beim Exportieren der Daten ist ein Fehler aufgetreten.");
    exporter->cancelled = true;
    EXPECT_FALSE(converter->Execute());
    EXPECT_EQ(converter->ErrorText, "Abbruch durch den Benutzer.");
    EXPECT_EQ(testsupport::ReadFile(Destination()), "vorher");
    EXPECT_EQ(testsupport::ReadFile(dir / "ziel-descr.txt"), "vorher");
}

TEST_F(ConverterTest, ChecksStopTheRunBeforeTheDestinationIsTouched) {
    AddSource("a.lst", "1;b\n2;a");
    // Statistics come first, so that the filter has its values before all of them are deselected.
    Manager().CalcStatistics();
    Manager().Filters[0].Active = true;
    Manager().Filters[0].Values.DeselectAll();
    EXPECT_FALSE(converter->Execute());
    EXPECT_EQ(converter->ErrorText, "Der Filter \"Wert\" ist aktiv, es wurde aber kein Wert ausgewählt.");
    // The refused run must not even create the destination.
    EXPECT_FALSE(fs::exists(Destination()));
    EXPECT_EQ(exporter->calls, 0);

    Manager().Filters[0].Active = false;
    Write("ziel.xls", "alt");
    // With OverwriteFiles off and no OnConfirmOverwrite handler, an existing destination is an
    // error. With a handler that answers false, it counts as a cancel, and the handler is asked
    // once, with the destination.
    Manager().OverwriteFiles = false;
    EXPECT_FALSE(converter->Execute());
    EXPECT_EQ(converter->ErrorText, "Die Datei \"" + Destination() + "\" existiert bereits.");
    std::vector<std::string> asked;
    converter->OnConfirmOverwrite = [&](const std::string& file) {
        asked.push_back(file);
        return false;
    };
    EXPECT_FALSE(converter->Execute());
    EXPECT_EQ(converter->ErrorText, "Abbruch durch den Benutzer.");
    EXPECT_EQ(asked, std::vector<std::string>{Destination()});
    std::ifstream old(Destination());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "alt");
    EXPECT_EQ(exporter->calls, 0);
}

TEST_F(ConverterTest, DestinationChecks) {
    AddSource("a.lst", "1;b");
    struct Case {
        std::string destination;
        std::string message;
    };
    const std::string missingFolder = (dir / "fehlt" / "x.xls").string();
    // An empty name, a relative name and a name in a missing folder are each refused with a
    // message of their own.
    for (const Case& c :
         {Case{"", "Es ist keine Zieldatei angegeben."}, Case{"ziel.xls", "Das Ziel \"ziel.xls\" ist ungültig."},
          Case{missingFolder, "Die Zieldatei \"" + missingFolder + "\" konnte nicht angelegt werden."}}) {
        converter->ExportInfo.DestinationFile = c.destination;
        EXPECT_FALSE(converter->Execute());
        EXPECT_EQ(converter->ErrorText, c.message);
    }
    converter->ExportInfo.DestinationFile = (dir / "ziel.xls").string();
    // CheckDestination succeeds for an absolute path in an existing folder.
    EXPECT_TRUE(converter->CheckDestination());
    EXPECT_FALSE(fs::exists(Destination()));  // the probe is removed again
}

// An export never replaces what it reads or what describes it: a source (also through a link),
// or the configuration file, as destination or description file is refused untouched.
TEST_F(ConverterTest, OutputsThatAreInputsAreRefusedUntouched) {
    AddSource("a.lst", "1;b");
    const std::string source = (dir / "a.lst").string();
    const std::string link = (dir / "verweis.lst").string();
    // The link resolves to the source, so it is refused as that source.
    fs::create_symlink(source, link);
    const std::string config = Write("einst.cfg", "cfg");
    converter->ConfigFile = config;
    struct Case {
        std::string destination;
        bool description;
        std::string message;
    };
    const std::string sourceMessage = "ist eine der Quelldateien.|Bitte wählen Sie eine andere Zieldatei.";
    for (const Case& c : {Case{source, false, "Die Zieldatei \"" + source + "\" " + sourceMessage},
                          Case{link, false, "Die Zieldatei \"" + link + "\" " + sourceMessage},
                          Case{config, false,
                               "Die Zieldatei \"" + config +
                                   "\" ist die Konfigurationsdatei.|Bitte wählen Sie eine andere Zieldatei."}}) {
        converter->ExportInfo.DestinationFile = c.destination;
        converter->ExportInfo.WriteDescription = c.description;
        EXPECT_FALSE(converter->Execute());
        EXPECT_EQ(converter->ErrorText, c.message);
    }
    // The description file of "a-descr.lst" would be "a-descr-descr.txt"; a source named like a
    // destination's description file is refused too.
    const std::string descrSource = Write("ziel-descr.txt", "2;c");
    // This source clashes only with the description file of ziel.xls, which is why
    // WriteDescription is set below.
    Manager().Loader->Files.Add(descrSource, true);
    converter->ExportInfo.DestinationFile = (dir / "ziel.xls").string();
    converter->ExportInfo.WriteDescription = true;
    EXPECT_FALSE(converter->Execute());
    EXPECT_EQ(converter->ErrorText, "Die Zieldatei \"" + descrSource + "\" " + sourceMessage);
    // None of the refusals reached the export, and both the source and the configuration keep
    // their content.
    EXPECT_EQ(exporter->calls, 0);
    EXPECT_EQ(testsupport::ReadFile(source), "1;b");
    EXPECT_EQ(testsupport::ReadFile(config), "cfg");
}

// The checks before the run never change a previous export: a run that ends without data keeps it.
TEST_F(ConverterTest, PreviousExportSurvivesARunWithoutData) {
    AddSource("leer.lst", "");
    const std::string previous = Write("ziel.xls", "vorige Daten");
    converter->ExportInfo.WriteDescription = true;
    const std::string description = Write("ziel-descr.txt", "vorige Beschreibung");
    // Both files exist before the run. The empty source ends the run with the no-data message, and
    // neither file changes.
    EXPECT_FALSE(converter->Execute());
    EXPECT_EQ(converter->ErrorText, "Es stehen keine Daten zum Export zur Verfügung.");
    EXPECT_EQ(testsupport::ReadFile(previous), "vorige Daten");
    EXPECT_EQ(testsupport::ReadFile(description), "vorige Beschreibung");
}

TEST_F(ConverterTest, SpreadsheetFormatsLimitTheRecordCount) {
    struct Case {
        std::int32_t format;
        int records;
        std::string message;
    };
    const std::string limit =
        "Mit diesem Export-Filter können lediglich Dateien bis %d Datensätze exportiert "
        "werden.|Bitte verwenden Sie einen anderen Filter.";
    // Fills the "%d" of the message with the given limit.
    auto message = [&](int n) {
        return limit.substr(0, limit.find("%d")) + std::to_string(n) + limit.substr(limit.find("%d") + 2);
    };
    // Each spreadsheet format is tried at its limit and one record above it: efExcel5 passes 16383
    // records and efExcel97 passes 65535, while one more fails. efXlsx and efCsv both accept
    // 65536.
    for (const Case& c : {Case{efExcel5, 16383, ""}, Case{efExcel5, 16384, message(16383)}, Case{efExcel97, 65535, ""},
                          Case{efExcel97, 65536, message(65535)}, Case{efXlsx, 65536, ""}, Case{efCsv, 65536, ""}}) {
        // Sources are cleared each round, so that exactly c.records lines are counted.
        Manager().ClearSources();
        std::string lines;
        for (int i = 0; i < c.records; ++i) lines += "1\n";
        AddSource("viele.lst", lines);
        Manager().SortFields.Clear();
        converter->ExportInfo.ExportFormat = c.format;
        converter->Execute();
        EXPECT_EQ(converter->ErrorText, c.message) << c.format << " " << c.records;
    }
}

TEST_F(ConverterTest, EmptyResultsNameTheirReason) {
    // An empty source gives the no-data message; a filter that selects only a value no record
    // carries gives the filter message instead.
    AddSource("leer.lst", "");
    EXPECT_FALSE(converter->Execute());
    EXPECT_EQ(converter->ErrorText, "Es stehen keine Daten zum Export zur Verfügung.");
    Manager().ClearSources();
    AddSource("a.lst", "1;a\n2;b");
    Manager().CalcStatistics();
    Manager().Filters[0].Active = true;
    Manager().Filters[0].Values.DeselectAll();
    Manager().Filters[0].Values.Add("9", "", 1);  // selected, but no record carries it
    EXPECT_FALSE(converter->Execute());
    EXPECT_EQ(converter->ErrorText, "Aufgrund der Filtereinstellungen enthält das Ergebnis keine Daten.");
}

TEST(ExportInfoTest, DescriptionFileName) {
    TfcExportInfo info;
    struct Case {
        const char* destination;
        const char* description;
    };
    for (const Case& c :
         {Case{"/daten/Export.XLS", "/daten/Export-descr.txt"}, Case{"/daten/a.csv.csv", "/daten/a-descr.txt"},
          Case{"/daten/ohne", "/daten/ohne-descr.txt"}, Case{"", "<kein Ziel ausgewählt>"}}) {
        info.DestinationFile = c.destination;
        EXPECT_EQ(info.DescriptionFileName(), c.description) << c.destination;
    }
}

TEST_F(ConverterTest, ConfigurationRoundTrip) {
    // One plain source and an archive with two ".lst" entries give three source files after
    // loading, plain file first.
    const std::string archive = Zip("a.zip", {{"a1.lst", "05;x\n02;y"}, {"a2.lst", "07;z"}});
    const std::string plain = Write("b.lst", "05;w");
    Manager().Loader->Files.Add(plain, true);
    Manager().Loader->Files.Add(archive, false);
    Manager().CalcStatistics();
    Manager().Filters[0].Active = true;
    // The values are 05, 02 and 07; deselecting "02" leaves two of them selected, which the loaded
    // configuration must reproduce.
    Manager().Filters[0].Values.SelectValue("02", false);
    // Moving sort field 1 to the front makes field number 2 the first.
    Manager().SortFields.Move(1, 0);
    auto& info = converter->ExportInfo;
    info.ExportFormat = efXml;
    info.FormatOptions = "2|x";
    info.WriteDescription = true;
    info.Reserved = "frei";
    converter->Modified = true;
    const std::string config = (dir / "k.cfg").string();
    converter->SaveToFile(config);
    EXPECT_FALSE(converter->Modified);

    auto loaded = CreateFrame<LineConverter>();
    // Modified is set first so that the test can see loading clear it, just as saving did.
    loaded->Modified = true;
    loaded->LoadFromFile(config);
    EXPECT_TRUE(loaded->Succeeded());
    EXPECT_FALSE(loaded->Modified);
    EXPECT_EQ(loaded->ExportInfo.DestinationFile, info.DestinationFile);
    EXPECT_EQ(loaded->ExportInfo.ExportFormat, efXml);
    EXPECT_EQ(loaded->ExportInfo.FormatOptions, "2|x");
    EXPECT_TRUE(loaded->ExportInfo.WriteDescription);
    EXPECT_EQ(loaded->ExportInfo.Reserved, "frei");
    TfcSourceFiles& files = loaded->Manager->Loader->Files;
    ASSERT_EQ(files.Count(), 3);
    EXPECT_EQ(files[0].FileName, plain);
    EXPECT_EQ(files[1].ArchiveName, archive);
    // Filter and sort settings wait for the statistics.
    EXPECT_FALSE(loaded->Manager->Filters[0].Active);
    EXPECT_EQ(loaded->Manager->SortFields[0].Number, 1);
    // Only after CalcStatistics are the stored filter selection and sort order applied.
    loaded->Manager->CalcStatistics();
    ASSERT_TRUE(loaded->Manager->Succeeded()) << loaded->Manager->ErrorText;
    EXPECT_TRUE(loaded->Manager->Filters[0].Active);
    EXPECT_EQ(loaded->Manager->Filters[0].Values.SelectedCount(), 2);
    EXPECT_EQ(loaded->Manager->Filters[0].Values.IndexOfSelected("02"), -1);
    EXPECT_EQ(loaded->Manager->SortFields[0].Number, 2);

    const std::string missing = (dir / "fehlt.cfg").string();
    // A missing configuration file throws and also leaves its message in ErrorText.
    EXPECT_THROW(loaded->LoadFromFile(missing), Exception);
    EXPECT_EQ(loaded->ErrorText, "Die Konfigurationsdatei \"" + missing + "\" existiert nicht.");
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

// Extension, description and dialog filter all come from the registered formats. Format 42 gives
// empty strings for each of them, and the source filter falls back to all files.
TEST(ConverterExportFormatTest, ExtensionDescriptionAndDialogFilterComeFromTheRegistry) {
    auto converter = CreateFrame<LineConverter>();
    converter->ExportInfo.ExportFormat = efCsv;
    EXPECT_EQ(converter->GetExportExtension(), "csv");
    ASSERT_FALSE(converter->GetExportDescription().empty());
    EXPECT_EQ(converter->GetExportFilter(), converter->GetExportDescription() + " (*.csv)|*.csv");
    converter->ExportInfo.ExportFormat = 42;
    EXPECT_EQ(converter->GetExportExtension(), "");
    EXPECT_EQ(converter->GetExportDescription(), "");
    EXPECT_EQ(converter->GetSourceFilter(), "Alle Dateien (*.*)|*.*");
    EXPECT_EQ(converter->GetSourceDescription(), "");
}

}  // namespace
}  // namespace vk::test
