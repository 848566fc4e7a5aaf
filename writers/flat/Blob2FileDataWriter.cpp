#include "writers/flat/Blob2FileDataWriter.h"

#include <algorithm>

#include <QFileInfo>
#include <QRegularExpression>

#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"
#include "writers/flat/OlePicture.h"

namespace {

// Writes a range of the bytes that it is given piece by piece.
struct TRangeOutput {
    TOutputFile& File;
    TByteRange Rest;

    void Write(std::string_view piece) {
        const size_t skipped = std::min(Rest.Start, piece.size());
        piece = piece.substr(skipped, Rest.Size);
        Rest = {Rest.Start - skipped, Rest.Size - piece.size()};
        File.Write(piece);
    }
};

}  // namespace

void TBlob2FileDataWriter::DoOpen() {
    owner_ = files_->NewOwner();
}

void TBlob2FileDataWriter::DoWriteRecord(TRow row) {
    for (size_t column = 0; column < row.size(); ++column) {
        if (GetsFile(column, row[column]))
            WriteFile(column, row[column]);
    }
}

void TBlob2FileDataWriter::Close() {
    // The next run into the output folder finds the journal there, wherever below it the template puts the files.
    TOutputFile::CommitAll([this](const TPendingFileHandler& onFile) { files_->ForEachFile(owner_, onFile); },
                           properties_.OutputFolder);
    owner_ = 0;
}

void TBlob2FileDataWriter::Rollback() noexcept {
    try {
        files_->ForEachFile(owner_, [](const TPendingFile& file) { TryDeleteFile(file.PendingName); });
        files_->Release(owner_);
    } catch (const std::exception&) {
        // The object has failed or was stopped anyway, and only hidden files can be left.
    }
    owner_ = 0;
}

bool TBlob2FileDataWriter::GetsFile(size_t column, const TValue& value) const {
    if (value.IsNull() && properties_.SkipNullValues)
        return false;
    const TColumn& declared = Columns()[column];
    return declared.Type == TColumnType::LongText || declared.Type == TColumnType::LongBinary ||
           declared.Type == TColumnType::Binary || declared.RowId || value.Kind == TValueKind::Bytes;
}

QString TBlob2FileDataWriter::MakeFileName(size_t column) const {
    static const QRegularExpression kMacro(R"(\{(?:(field_name)|(table_name)|row_index)\})",
                                           QRegularExpression::CaseInsensitiveOption);
    const QString pattern =
        properties_.FileNameTemplate.isEmpty() ? "{field_name}{row_index}.dat" : properties_.FileNameTemplate;
    QString name;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& macro : kMacro.globalMatch(pattern)) {
        name += QStringView(pattern).sliced(copied, macro.capturedStart() - copied);
        name += macro.hasCaptured(1)   ? MakePathComponent(Columns()[column].Name)
                : macro.hasCaptured(2) ? MakePathComponent(properties_.TableName)
                                       : QString::number(RowNumber());
        copied = macro.capturedEnd();
    }
    return JoinPath(properties_.OutputFolder, name + pattern.sliced(copied));
}

void TBlob2FileDataWriter::WriteFile(size_t column, const TValue& value) {
    const QString fileName = MakeFileName(column);
    TOutputFile file(fileName);
    if (!files_->Claim(owner_, {fileName, file.PendingName()})) {
        RefuseValue(column, Format("another value of this run goes to the file '%s'. Change the file name template, or "
                                   "give each object a folder of its own.",
                                   fileName));
    }
    if (!properties_.DeleteExistingFiles && QFileInfo::exists(fileName))
        RefuseExistingFile(fileName);
    ReportFile(fileName);

    if (value.Kind == TValueKind::Bytes && properties_.ExtractPicturesFromOleObjects)
        WritePictureOrBytes(file, value);
    else if (value.Kind == TValueKind::Bytes || value.Kind == TValueKind::Text)
        value.ForEachPiece([&](std::string_view piece) { file.Write(piece); });
    else if (!value.IsNull())
        file.Write(Formatter(column).Text(value));
    file.LeavePending();
}

void TBlob2FileDataWriter::WritePictureOrBytes(TOutputFile& file, const TValue& value) {
    std::optional<TRangeOutput> out;
    const auto writeHead = [&] {
        out.emplace(file, FindOlePicture(head_).value_or(TByteRange{0, std::string_view::npos}));
        out->Write(head_);
    };
    head_.clear();
    value.ForEachPiece([&](std::string_view piece) {
        if (!out) {
            const size_t missing = kOleHeadSize - head_.size();
            head_ += piece.substr(0, missing);
            if (piece.size() < missing)
                return;
            piece.remove_prefix(missing);
            writeHead();
        }
        out->Write(piece);
    });
    if (!out)
        writeHead();
}
