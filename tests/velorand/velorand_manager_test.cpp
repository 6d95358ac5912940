// The Velorand manager and converter: filters, sort criteria, statistics over several files and
// archives, the filter run with sort order and cancellation, the field catalogue's record source.
#include <algorithm>
#include <string>
#include <vector>

#include "common/format.h"
#include "common/scripted_user_interaction.h"
#include "velorand/velorand_fixture.h"

namespace vk::vltest {
namespace {

TEST_F(VelorandTest, ManagerSetsUpTwoFiltersAndSixSortCriteria) {
    const TfcCustomFilters& filters = Manager().Filters;
    // Two filters, in this order: address attribute, then Velorand ID.
    ASSERT_EQ(filters.Count(), 2);
    struct Expected {
        const char *key, *caption, *plural, *description, *format;
        bool showDescription;
    };
    const Expected expected[] = {
        {"AdrMerk", "Adressmerkmal", "Adressmerkmale", "Nummer des Adressmerkmals", "00", true},
        {"VelRID", "Velorand-ID", "Velorand-IDs", "Nummerisch eindeutige Velorand-ID", "", false},
    };
    for (int i = 0; i < 2; ++i) {
        const TfcCustomFilter& f = filters.Items(i);
        EXPECT_EQ(f.Key, expected[i].key);
        EXPECT_EQ(f.Caption, expected[i].caption);
        EXPECT_EQ(f.PluralCaption, expected[i].plural);
        EXPECT_EQ(f.Description, expected[i].description);
        EXPECT_EQ(f.DisplayFormat, expected[i].format);
        EXPECT_EQ(f.ShowDescription, expected[i].showDescription);
        // Both filters start inactive, so a run filters nothing until one is switched on.
        EXPECT_FALSE(f.Active);
        // "9" before "10" holds only for numeric comparison; text order would put "10" first.
        EXPECT_LT(f.Compare("9", "10"), 0);  // numeric, not text order
    }
    const std::vector<std::string> captions = {
        "Velorand-ID (VelRndID)",
        "Nummer des Adressmerkmals (AdrMerk)",
        "Frankierdatum aus Matrixcode (FrkDat)",
        "Sendungsnummer (SdgNr)",
        "Kundenindividuelle Informationen aus dem Matrixcode (KdInfoDMC)",
        "Übergabe-ID (UebgID)",
    };
    ASSERT_EQ(Manager().SortFields.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Manager().SortFields[i].Caption, captions[static_cast<std::size_t>(i)]);
        // The six sort criteria are numbered 1 to 6 in the order listed, which the loader's sort
        // key uses.
        EXPECT_EQ(Manager().SortFields[i].Number, i + 1);
    }
    EXPECT_EQ(Manager().ExportFields->Defs->Count(), 56);  // the delivered fields by default
}

TEST_F(VelorandTest, ConverterTexts) {
    EXPECT_EQ(converter->GetSourceDescription(), "Velorand-Dateien");
    // Caption and mask pairs joined with '|': all formats, each format alone, a ZIP archive, all
    // files.
    EXPECT_EQ(converter->GetSourceFilter(),
              "Alle Formate (*.csv;*.txt;*.xml;*.zip)|*.csv;*.txt;*.xml;*.zip|CSV-Dateien (*.csv)|*.csv|"
              "Textdateien (*.txt)|*.txt|XML-Dateien (*.xml)|*.xml|ZIP-Dateien (*.zip)|*.zip|"
              "Alle Dateien (*.*)|*.*");
}

TEST_F(VelorandTest, StatisticsOverFilesAndAnArchive) {
    AddSource(Write("a.txt", TxtFile({Record(0, "5", "100"), Record(1, "10", "100")})));
    AddSource(Write("b.csv", CsvFile({Record(2, "5", "9")})));
    // Two deliveries inside the archive, one in a subfolder with an upper-case extension, and one
    // other file.
    const std::string zip = Zip("c.zip", {{"x.xml", XmlFile({Record(3, "20", "100")})},
                                          {"sub/y.TXT", TxtFile({Record(4, "5", "12")})},
                                          {"readme.doc", "not a delivery"}});
    AddSource(zip);
    ASSERT_EQ(Loader().Files.Count(), 4);  // only the masked entries are extracted
    // Files[2] is the XML from the archive and records which archive it came from.
    EXPECT_EQ(Loader().Files[2].ArchiveName, zip);
    ASSERT_EQ(Statistics(), "");
    // Five records over all sources; attribute 5 appears three times and ID 100 three times,
    // giving three values per filter.
    EXPECT_EQ(Manager().GetStatisticsInfo(), "5 Datensätze; 3 Adressmerkmale; 3 Velorand-IDs");
    const TfcFilterValues& adr = Manager().Filters[0].Values;
    ASSERT_EQ(adr.Count(), 3);
    // Records 0, 2 and 4 share attribute 5, written as "05".
    EXPECT_EQ(adr[0].Value + "=" + std::to_string(adr[0].Count), "05=3");
    EXPECT_EQ(adr[1].Value + "=" + std::to_string(adr[1].Count), "10=1");
    EXPECT_EQ(adr[2].Value + "=" + std::to_string(adr[2].Count), "20=1");
    const TfcFilterValues& ids = Manager().Filters[1].Values;
    ASSERT_EQ(ids.Count(), 3);
    EXPECT_EQ(ids[0].Value, "9");  // numeric order: 9 < 12 < 100
    EXPECT_EQ(ids[1].Value, "12");
    EXPECT_EQ(ids[2].Value + "=" + std::to_string(ids[2].Count), "100=3");
}

TEST_F(VelorandTest, BrokenSourcesEndTheStatisticsWithTheirMessage) {
    // One byte past a whole record, so the TXT check refuses it.
    const std::string shortTxt = Write("short.txt", std::string(kVLTxtRecordSize + 1, ' '));
    AddSource(shortTxt);
    EXPECT_EQ(Statistics(), Format("Die Datei \"%s\" hat ein unbekanntes Format.", shortTxt));
    // Removes the refused source so the next case stands alone.
    Loader().Files.ClearAll();
    const std::string gone = Write("gone.csv", CsvFile({Record(0)}));
    AddSource(gone);
    // The file passed when added but is gone by the time the statistics open it.
    std::filesystem::remove(gone);
    EXPECT_EQ(Statistics(), Format("Fehler beim Öffnen der Datei \"%s\".", gone));
    const std::string broken = Write("broken.zip", "PK\x03\x04 this is no archive");
    // A .zip file whose content is no archive is refused while being added, by an exception
    // carrying the message.
    try {
        AddSource(broken);
        ADD_FAILURE() << "a broken archive was accepted";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), Format("Das Archiv \"%s\" konnte nicht geöffnet werden.", broken));
    }
}

// Large deliveries are read in two halves at once; values, counts and the first failing record
// must come out as from one reader.
TEST_F(VelorandTest, StatisticsReadInTwoHalvesAgreeWithOneReader) {
    std::vector<VLRecordValues> records;
    // Attribute i % 7 gives seven values; ID i * i % 23 gives values repeated across sources.
    for (int i = 0; i < 60; ++i) records.push_back(Record(i, std::to_string(i % 7), std::to_string(i * i % 23)));
    const auto part = [&](int from, int to) {
        return std::vector<VLRecordValues>(records.begin() + from, records.begin() + to);
    };
    AddSource(Write("a.txt", TxtFile(part(0, 25))));
    AddSource(Write("b.csv", CsvFile(part(25, 40))));
    AddSource(Zip("c.zip", {{"c.xml", XmlFile(part(40, 60))}}));
    const auto summary = [&] {
        std::string text = Statistics();
        text += "|" + Manager().GetStatisticsInfo();
        for (int f = 0; f < 2; ++f) {
            const TfcFilterValues& values = Manager().Filters[f].Values;
            for (int i = 0; i < values.Count(); ++i)
                text += "|" + values[i].Value + "=" + std::to_string(values[i].Count);
        }
        return text;
    };
    // What `measure` says with one reader, after checking that two say the same.
    const auto oneAndTwoReaders = [&](const auto& measure) {
        // A minimum no delivery reaches keeps one reader; 2 lets the two-half read run, and both
        // runs must match exactly.
        Manager().ParallelStatisticsMinimum = 1 << 30;
        const std::string one = measure();
        Manager().ParallelStatisticsMinimum = 2;
        EXPECT_EQ(measure(), one);
        return one;
    };
    const auto statistics = [&] { return Statistics(); };
    const std::string counted = oneAndTwoReaders(summary);
    // All 60 records across the three sources and the seven attribute values are counted.
    EXPECT_NE(counted.find("60 Datensätze; 7 Adressmerkmale"), std::string::npos) << counted;

    // A bad line in each half: the first one is reported, as a single reader would.
    std::string badLine = CsvFile(part(0, 1));
    // Inserted before the final CRLF, the extra empty field turns the line into a read error.
    badLine.insert(badLine.size() - 2, ";\"\"");  // one field too many
    Loader().Files.ClearAll();
    AddSource(Write("first.csv", badLine));
    AddSource(Write("middle.txt", TxtFile(part(0, 30))));
    AddSource(Write("second.csv", badLine));
    const std::string firstError = oneAndTwoReaders(statistics);
    // Both halves fail, yet the error must name the first file, as a single reader would report
    // it.
    EXPECT_NE(firstError.find("first.csv"), std::string::npos) << firstError;
    // Only the second half fails.
    Loader().Files.ClearAll();
    AddSource(Write("good.txt", TxtFile(part(0, 30))));
    AddSource(Write("second.csv", badLine));
    const std::string secondError = oneAndTwoReaders(statistics);
    // With only the second half failing, its file is the one named.
    EXPECT_NE(secondError.find("second.csv"), std::string::npos) << secondError;
}

// Activates `filter` with exactly `values` chosen.
void ChooseOnly(TfcCustomFilter& filter, std::initializer_list<const char*> values) {
    // Active first, then every value deselected, so only the listed values are chosen.
    filter.Active = true;
    filter.Values.DeselectAll();
    for (const char* value : values) filter.Values.SelectValue(value, true);
}

// The run, too, reads and sorts large deliveries in two halves at once: the same results in the
// same order (records with equal keys in file order), the same first failing record.
TEST_F(VelorandTest, RunInTwoHalvesAgreesWithOneReader) {
    std::vector<VLRecordValues> records;
    // Attribute i % 5 and ID i * i % 3, generated without padding.
    for (int i = 0; i < 80; ++i) records.push_back(Record(i, std::to_string(i % 5), std::to_string(i * i % 3)));
    // Records 30, 37, ..., 79 get record 3's values for every sort field, so all sort keys are
    // equal, in both halves.
    for (int i = 30; i < 80; i += 7) {  // equal keys, in both halves
        for (const int field : {vfUebgID, vfSdgNr, vfFrkDat, vfKdInfoDMC})
            records[static_cast<std::size_t>(i)].Values[field] = records[3].Values[field];
        records[static_cast<std::size_t>(i)].Values[vfAdrMerk] = records[3].Values[vfAdrMerk];
        records[static_cast<std::size_t>(i)].Values[vfVelRndID] = records[3].Values[vfVelRndID];
    }
    const auto part = [&](int from, int to) {
        return std::vector<VLRecordValues>(records.begin() + from, records.begin() + to);
    };
    std::string badLine = CsvFile(part(0, 1));
    badLine.insert(badLine.size() - 2, ";\"\"");  // one field too many
    const auto run = [&](bool filtered) {
        // The filtered run must also collect values first, so its statistics come before the
        // choice.
        Manager().ResetStatistics();
        if (filtered) {
            EXPECT_EQ(Statistics(), "");
            // The chosen values are the padded forms of attributes 3 and 1.
            ChooseOnly(Manager().Filters[0], {"03", "01"});
        }
        Manager().Run();
        std::string text = Manager().ErrorText;
        // The result is the error text followed by the record indexes in result order, so order
        // and errors are compared at once.
        for (const TfcResultListItem& item : Manager().Results) {
            text += ' ';
            text += std::to_string(item.RecordIndex);
        }
        return text;
    };
    const auto oneAndTwo = [&](bool filtered) {
        Manager().ParallelStatisticsMinimum = 1 << 30;
        const std::string one = run(filtered);
        Manager().ParallelStatisticsMinimum = 2;
        EXPECT_EQ(run(filtered), one);
        return one;
    };
    AddSource(Write("a.txt", TxtFile(part(0, 40))));
    AddSource(Write("b.csv", CsvFile(part(40, 80))));
    const std::string all = oneAndTwo(false);
    // Unfiltered, each of the 80 records is a result.
    EXPECT_EQ(std::count(all.begin(), all.end(), ' '), 80) << all;
    std::string ties;
    // Builds " 3 30 37 44 51 58 65 72 79": the tied records must appear together in file order,
    // across both halves.
    for (int i = 3; i < 80; i += i == 3 ? 27 : 7) ties += ' ' + std::to_string(i);
    EXPECT_NE(all.find(ties), std::string::npos) << all;
    const std::string some = oneAndTwo(true);
    // The generated values are unpadded, "1" and "3", matching the chosen "01" and "03".
    const auto chosen = std::count_if(records.begin(), records.end(), [](const VLRecordValues& r) {
        return r.Values[vfAdrMerk] == "1" || r.Values[vfAdrMerk] == "3";
    });
    EXPECT_EQ(std::count(some.begin(), some.end(), ' '), chosen) << some;

    Loader().Files.ClearAll();
    AddSource(Write("first.csv", badLine));
    AddSource(Write("middle.txt", TxtFile(part(0, 30))));
    AddSource(Write("second.csv", badLine));
    // Both CSV sources hold the extra field; the run must report the first.
    EXPECT_NE(oneAndTwo(false).find("first.csv"), std::string::npos);
    Loader().Files.ClearAll();
    AddSource(Write("good.txt", TxtFile(part(0, 30))));
    AddSource(Write("second.csv", badLine));
    EXPECT_NE(oneAndTwo(false).find("second.csv"), std::string::npos);
}

TEST_F(VelorandTest, RunFiltersAndSortsByTheChosenOrder) {
    // Same address attribute for three records: the Velorand-ID decides among them.
    AddSource(Write("a.txt", TxtFile({Record(0, "20", "300"), Record(1, "10", "200"), Record(2, "20", "100"),
                                      Record(3, "31", "50"), Record(4, "20", "150")})));
    ASSERT_EQ(Statistics(), "");
    TfcSortFields& order = Manager().SortFields;
    // Puts the attribute criterion first, so records with equal attributes are ordered by Velorand
    // ID.
    order.Move(order.IndexOfNumber(vlSortAdrMerk), 0);  // 2, 1, ...
    ChooseOnly(Manager().Filters[0], {"20", "10"});
    Manager().Run();
    ASSERT_EQ(Manager().ErrorText, "");
    std::vector<int> indexes;
    for (const TfcResultListItem& item : Manager().Results) indexes.push_back(item.RecordIndex);
    // Attribute 10 (record 1) comes first, then attribute 20 by ID 100, 150, 300 (records 2, 4,
    // 0); record 3 with 31 is filtered out.
    EXPECT_EQ(indexes, (std::vector<int>{1, 2, 4, 0}));

    // The field catalogue reads the record and file of a result through the manager.
    TfcCustomDataFieldManager& fields = *Manager().DataFields;
    // Result 1 is record 2, whose transfer ID the catalogue must return.
    fields.SetRecNo(1);
    EXPECT_EQ(fields.GetValueByID(vgKopfdaten, 101, "UebgID", ""), Record(2)[vfUebgID]);
    std::string fileName, archiveName;
    ASSERT_TRUE(static_cast<TVelorandManager&>(Manager()).CurrentSourceFile(fileName, archiveName));
    EXPECT_EQ(fileName, (dir / "a.txt").string());
    // A plain file has no archive name.
    EXPECT_EQ(archiveName, "");
}

TEST_F(VelorandTest, CancellingTheRunEndsWithTheAbortText) {
    std::vector<VLRecordValues> records;
    for (int i = 0; i < 200; ++i) records.push_back(Record(i));
    AddSource(Write("a.csv", CsvFile(records)));
    ScriptedUserInteraction ui;
    UserInteractionGuard guard(ui);
    // One reader and two (the other half read and sorted on another thread): a cancel while
    // filtering and while sorting ends the run alike.
    for (const int minimum : {1 << 30, 2}) {
        // First a single reader, then two halves.
        Manager().ParallelStatisticsMinimum = minimum;
        bool cancelledInSort = false;
        // Cancel after 1 up to 900 progress steps, so some cancels land while filtering and some
        // while sorting.
        for (const int after : {1, 60, 300, 600, 900}) {
            ui.CancelProgressAfter(after);
            Manager().Run();
            EXPECT_EQ(Manager().ErrorText, "Abbruch durch den Benutzer.") << minimum << " " << after;
            // A cancelled run keeps no results.
            EXPECT_EQ(Manager().ResultCount(), 0);
            const auto& events = ui.Progress().back()->events;
            // At least one cancel point must fall after the sort step began, as seen in the last
            // progress sequence's events.
            cancelledInSort = cancelledInSort ||
                              std::find(events.begin(), events.end(), "text: Ergebnis sortieren...") != events.end();
        }
        EXPECT_TRUE(cancelledInSort) << minimum;
        // With 0 the run is not cancelled and yields all 200 records.
        ui.CancelProgressAfter(0);
        Manager().Run();
        EXPECT_EQ(Manager().ResultCount(), 200);
    }
}

}  // namespace
}  // namespace vk::vltest
