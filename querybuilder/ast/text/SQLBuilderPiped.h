#pragma once

#include <optional>
#include <span>
#include <vector>

#include "querybuilder/ast/text/SQLBuilder.h"

// Writes for people to read: holds the tokens back and breaks the lines at the most welcome places within RightMargin.
class TSQLBuilderPiped : public TSQLBuilder {
public:
    explicit TSQLBuilderPiped(TvqUpdatablePersistent* owner = nullptr) : TSQLBuilder(owner) {}

    void Flush() override;
    void AddBreakPoint(int priority) override;
    void BeginIndent(int width) override;
    void EndIndent() override;

protected:
    void Clear() override;
    void DoWrite(QStringView text) override;
    void WriteSeparator(int priority) override;
    void WriteNewLine() override;

private:
    enum class TKind { Text, Separator, BreakPoint, BeginIndent, EndIndent };

    struct TElement {
        TKind Kind;
        int Value = 0;  // the priority, or the width of an indent
        QString Text;
    };

    std::optional<size_t> FindBreak(std::span<const TElement> elements) const;
    void Emit(const TElement& element);

    std::vector<TElement> elements_;
};
