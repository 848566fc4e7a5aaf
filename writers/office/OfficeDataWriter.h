#pragma once

#include <QSizeF>

#include "framework/MeasuringDataWriter.h"
#include "writers/office/OfficeWriterProperties.h"
#include "writers/office/ZipArchive.h"

constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The base of the formats that are XML parts in a zip container.
class TOfficeDataWriter : public TMeasuringDataWriter {
public:
    TOfficeWriterProperties& Properties() override { return properties_; }
    // The threads that compress the files, which the writers of a run share; without them it makes its own.
    void SetDeflatePool(TDeflatePool& pool) { deflatePool_ = &pool; }

protected:
    // A table on the pages of a text document. All lengths are points.
    struct TPageLayout {
        static constexpr double kMargin = 42.5;

        QSizeF Paper;
        std::vector<double> ColumnWidths;

        bool IsLandscape() const { return Paper.width() > Paper.height(); }
        double TableWidth() const;
    };

    bool WritesCaptions() const override { return properties_.CaptionProp.WriteCaptions; }

    TZipArchive& Zip() { return *zip_; }
    void WriteMarkup(const QString& markup) { zip_->Write(markup.toStdString()); }

    const TDocumentParagraphStyle& CaptionStyle() const { return properties_.CaptionStyle; }
    const TDocumentParagraphStyle& DataStyle() const { return properties_.DataStyle; }
    std::vector<double> ColumnWidths() const { return NaturalWidths(CaptionStyle().Font, DataStyle().Font); }
    // A4, turned when the table is too wide for it upright.
    TPageLayout PageLayout() const;

private:
    void BeginFile() final;
    void EndFile() final;
    void DiscardTable() noexcept final;

    TOfficeWriterProperties properties_;
    TDeflatePool* deflatePool_ = nullptr;
    std::unique_ptr<TDeflatePool> ownDeflatePool_;
    std::optional<TZipArchive> zip_;
};
