/*
 * Chooses paper and column widths for text documents, and ties the zip archive to the life of the
 * output file.
 */
#include "writers/office/OfficeDataWriter.h"

#include <numeric>

double TOfficeDataWriter::TPageLayout::TableWidth() const {
    return std::reduce(ColumnWidths.begin(), ColumnWidths.end());
}

TOfficeDataWriter::TPageLayout TOfficeDataWriter::PageLayout() const {
    TPageLayout layout{{595.3, 841.9}, ColumnWidths()};
    // Reads the paper anew at each call: 595.3 - 2 * 42.5 = 510.3 points upright, but 756.9 once
    // the paper is turned.
    const auto room = [&] { return layout.Paper.width() - 2 * TPageLayout::kMargin; };
    if (layout.TableWidth() > room())
        layout.Paper.transpose();
    layout.ColumnWidths = ShrinkToFit(layout.ColumnWidths, room());
    return layout;
}

void TOfficeDataWriter::BeginFile() {
    if (!deflatePool_)
        deflatePool_ = (ownDeflatePool_ = std::make_unique<TDeflatePool>()).get();
    zip_.emplace(Out(), *deflatePool_);
}

void TOfficeDataWriter::EndFile() {
    zip_->Close();
    zip_.reset();
}

void TOfficeDataWriter::DiscardTable() noexcept {
    TMeasuringDataWriter::DiscardTable();
    zip_.reset();
}
