/*
 * Reads a workbook back and replays its sheets into a new one. The constructor takes styles, sheet
 * positions and shared strings from the globals and then the origins; CopySheet turns the records
 * of one sheet into calls on the target. Cells refer to strings and styles by number, and those
 * numbers belong to one workbook, so the text and the style themselves are carried over.
 */
#include "writers/flat/xls/ExistingWorkbook.h"

namespace biff {

TExistingWorkbook::TExistingWorkbook(const TOutputFile& replaced) : file_(replaced, kSealOffset) {
    const auto [origins, workbook] = compound::FindStreams(file_);
    // Must come before ReadOrigins, which reads one origin for each sheet listed here, in the same
    // order.
    ReadGlobals(workbook);
    ReadOrigins(origins);
}

void TExistingWorkbook::ReadGlobals(compound::TExtent stream) {
    TRecordReader& records = globals_.emplace(file_, stream.Start, stream.End);
    TByteReader& body = records.Body();
    for (TRecordType type; (type = records.Next()) != TRecordType::Sst;) {
        if (type != TRecordType::BoundSheet) {
            styles_.Load(type, body);
            continue;
        }
        const int64_t start = stream.Start + body.Take<U32>();
        body.Take<U16>();  // visibility and kind
        const size_t length = body.Take<U8>();
        CheckIntact(body.Take<U8>() == kWideString && start < stream.End);
        // A sheet ends where the next one starts, so the starts must rise. The last sheet keeps
        // the end of the stream.
        if (!sheets_.empty()) {
            CheckIntact(start > sheets_.back().Extent.Start);
            sheets_.back().Extent.End = start;
        }
        sheets_.push_back({{.Name = body.Utf16(length)}, {start, stream.End}});
    }
    strings_.emplace(records);
}

void TExistingWorkbook::ReadOrigins(compound::TExtent stream) {
    const std::string bytes = file_.Read(stream.Start, stream.End - stream.Start);
    TByteReader origins(bytes, kSealSize);
    for (TSheet& sheet : sheets_)
        sheet.Origin = origins.Utf16(origins.Take<U32>());
}

void TExistingWorkbook::CopySheet(const TSheet& sheet, TWorkbook& target) {
    TRecordReader records(file_, sheet.Extent.Start, sheet.Extent.End);
    TByteReader& body = records.Body();
    std::vector<U16> widths;
    // The column widths come ahead of the cells, and their number is what BeginSheet needs.
    for (TRecordType type; (type = records.Next()) != TRecordType::Dimensions;) {
        if (type == TRecordType::ColInfo)
            widths.push_back(NumberAt<U16>(body.Rest(), 4));
        CheckIntact(widths.size() <= kMaxColumns);
    }
    const size_t rowCount = NumberAt<U32>(body.Rest(), 4);

    target.BeginSheet(sheet, widths.size());
    for (TRecordType type; (type = records.Next()) != TRecordType::Window2;) {
        if (type == TRecordType::Row) {
            const U16 row = body.Take<U16>();
            body.Take<U32>();  // its columns
            target.SetRowHeight(row, body.Take<U16>());
            continue;
        }
        const TCell cell = TakeCell(body, target);
        switch (type) {
        case TRecordType::Number: target.AddNumber(cell, body.Take<double>()); break;
        case TRecordType::BoolErr: target.AddBoolean(cell, body.Take<U8>()); break;
        case TRecordType::LabelSst: target.AddText(cell, strings_->At(body.Take<U32>())); break;
        default: throw EDamagedFile();
        }
    }
    target.EndSheet(rowCount, widths);
}

TCell TExistingWorkbook::TakeCell(TByteReader& body, TWorkbook& target) {
    // Braces evaluate from left to right, so the reads follow the record: row, column, style.
    const TCell cell{body.Take<U16>(), body.Take<U16>(), body.Take<U16>()};
    // An old style is added to the target at its first use and looked up afterwards. The map holds
    // numbers of one target, so a second target would get wrong styles.
    auto xf = targetXfs_.find(cell.Xf);
    if (xf == targetXfs_.end())
        xf = targetXfs_.emplace(cell.Xf, target.AddStyle(styles_.At(cell.Xf))).first;
    return {cell.Row, cell.Column, xf->second};
}

}  // namespace biff
