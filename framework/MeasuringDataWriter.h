#pragma once

#include <optional>

#include "framework/FileDataWriter.h"
#include "framework/Graphics.h"
#include "framework/RowSpool.h"

// The base of the formats that state the widths of their columns before the rows. It holds back the first rows of each
// file and measures them; then a format sees
//
//     BeginRows  WriteDataRow...  EndRows
class TMeasuringDataWriter : public TFileDataWriter {
protected:
    struct TColumnExtent {
        size_t Caption = 0;
        size_t WidestValue = 0;
    };

    virtual bool WritesCaptions() const = 0;
    virtual int64_t RowsToMeasure() const { return 1000; }
    // Unless a format has a unit of its own: an estimate for a proportional font, in hundredths of its size.
    virtual size_t Measure(const TValue& value, TValueFormatter& formatter);

    virtual void BeginRows() = 0;
    virtual void WriteDataRow(TRow row) = 0;
    virtual void EndRows() {}
    void DiscardTable() noexcept override { heldRows_.reset(); }

    TRow Captions() const { return captions_->Row(); }
    const std::vector<TColumnExtent>& Extents() const { return extents_; }
    // The widths in points at which the columns show their captions and all but their very long values on one line.
    std::vector<double> NaturalWidths(const TFont& captionFont, const TFont& dataFont) const;
    // The estimate of Measure in points, for a text of any length, and how much of a natural width it may take.
    static double TextWidth(std::string_view text, const TFont& font);
    static double TextRoom(double naturalWidth);

private:
    void BeginTable() final;
    void WriteRow(TRow row) final;
    void EndTable() final;

    void ReleaseHeldRows();

    std::optional<TCaptionRow> captions_;
    std::vector<TColumnExtent> extents_;
    std::optional<TRowSpool> heldRows_;
    bool measuredAllRows_ = false;
};

// Narrows the widest columns, all to the same width, until the sum is within the room.
std::vector<double> ShrinkToFit(std::vector<double> widths, double room);
