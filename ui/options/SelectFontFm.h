#pragma once

#include <QWidget>

class QToolButton;
class TComboList;
struct TExcelFont;
struct TFont;

// One line that picks a font's name, size and style. A font that is not installed here keeps its name: the file may
// be read where it is. The controls are named cbFontName, cbFontSize, tbFontBold, tbFontItalic and tbFontStrike, with
// the infix before "Font".
class TSelectFontFrame : public QWidget {
public:
    explicit TSelectFontFrame(const QString& infix = {}, QWidget* parent = nullptr);

    void LoadFont(const TFont& font);
    void LoadFont(const TExcelFont& font);
    // "(Default)" leaves the font's name as it is.
    void SaveFont(TFont& font) const;
    // "(Default)" is the empty name.
    void SaveFont(TExcelFont& font) const;
    void SetBold(bool bold);

private:
    QToolButton* NewStyleButton(const QString& name, const QString& icon, const QString& hint);

    TComboList* const cbFontName;
    TComboList* const cbFontSize;
    QToolButton* const tbFontBold;
    QToolButton* const tbFontItalic;
    QToolButton* const tbFontStrike;
};
