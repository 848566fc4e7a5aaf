// xls_fuzz and mdb_fuzz, for libFuzzer: damage a file of ours, forge its seal, and add to it. An error is a fine
// outcome; a crash or a hang is not. The input is a list of changes, so the fuzzer needs no samples.

#include <QTemporaryDir>

#include "platform/system/SystemFunx.h"
#include "writers/flat/mdb/AccessDataWriter.h"
#include "writers/flat/xls/ExcelDataWriter.h"

namespace {

constexpr bool kXls = FUZZES_XLS;
constexpr int64_t kSealOffset = kXls ? biff::kSealOffset : jet::kSealOffset;

void WriteObject(TCoreDataWriter& writer, TRow row) {
    writer.Open({{"N"}, {"B", TColumnType::Boolean}, {"D"}, {"T"}, {"L", TColumnType::LongText}});
    writer.WriteRecord(row);
    writer.Close();
}

// Adds a sheet or table, or replaces the one of that name.
void Add(const QString& fileName, const QString& name, const std::string& longText) {
    const TValue row[] = {TValue::OfDecimal("1.5"), TValue::OfInteger(1), TValue::OfDateTime({2024, 2, 29}),
                          TValue::OfText("Größe"), TValue::OfText(longText)};
    if (kXls) {
        TExcelDataWriter writer;
        writer.Properties().FileName = fileName;
        writer.Properties().SheetName = name;
        writer.Properties().DropExistingSheet = true;
        WriteObject(writer, row);
    } else {
        TAccessDataWriter writer;
        writer.Properties().FileName = fileName;
        writer.Properties().TableName = name;
        writer.Properties().DropExistingTable = true;
        WriteObject(writer, row);
    }
}

struct TSample {
    TSample() {
        Add(FileName, "A", std::string(9'000, '\0'));
        Add(FileName, "B", "");
        Add(FileName, "C", "é" + std::string(9'000, '\0'));
        Content = ReadWholeFile(FileName).toStdString();
        // Most of the file is padding.
        for (size_t offset = 0; offset < Content.size(); ++offset) {
            if (Content.substr(offset - std::min<size_t>(offset, 4), 6).find_first_not_of('\0') != std::string::npos)
                Places.push_back(offset);
        }
    }

    QTemporaryDir Folder;
    QString FileName = Folder.filePath("sample");
    std::string Content;
    std::vector<size_t> Places;
};

// Each three bytes are a place and its new value; two that are left over say how much to cut off.
std::string Damage(const TSample& sample, TByteReader changes) {
    std::string content = sample.Content;
    while (changes.Rest().size() >= 3) {
        const size_t place = sample.Places[changes.Take<U16>() % sample.Places.size()];
        content[place] = changes.Take<char>();
    }
    if (changes.Rest().size() == 2)
        content.resize(content.size() - changes.Take<U16>() % (content.size() - kSealOffset - kSealSize));
    return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TSample sample;
    TOutputFile damaged(sample.FileName);
    damaged.Write(Damage(sample, TByteReader({reinterpret_cast<const char*>(data), size})));
    SealFile(damaged, kSealOffset);
    damaged.Commit();
    try {
        Add(sample.FileName, "B", "new");
    } catch (const Exception&) {
    }
    return 0;
}
