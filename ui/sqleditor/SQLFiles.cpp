/*
 * Asks the user for a SQL file and reads or writes its whole text. Both ways share one dialog
 * setup, and cancelling does nothing.
 */
#include "ui/sqleditor/SQLFiles.h"

#include <QStringDecoder>

#include "platform/system/OutputFile.h"
#include "platform/system/SystemFunx.h"
#include "platform/widgets/FileDialog.h"

namespace {

TFileDialog SQLFileDialog(const QString& title, const QString& fileName = {}) {
    return {.Title = title,
            .Filter = "SQL Files (*.sql)|*.sql|Text Files (*.txt)|*.txt|All Files (*.*)|*.*",
            .DefaultExt = ".sql",
            .FileName = fileName};
}

}  // namespace

std::optional<QString> OpenSQLFile(QWidget* parent) {
    const std::optional<QString> fileName = SQLFileDialog("Open File").Open(parent);
    if (!fileName)
        return std::nullopt;
    const QByteArray content = ReadWholeFile(*fileName);
    // A byte-order mark decides the encoding, and without one UTF-8 is tried. Stateless makes a
    // sequence cut off at the end an error too, so a Latin-1 file whose last byte is 0xE9 is still
    // recognised as not being UTF-8.
    QStringDecoder decode(QStringConverter::encodingForData(content).value_or(QStringConverter::Utf8),
                          QStringConverter::Flag::Stateless);
    const QString text = decode(content);
    // What is no Unicode comes from an editor that writes a byte for each character.
    return decode.hasError() ? QString::fromLatin1(content) : text;
}

void SaveSQLFile(QWidget* parent, const QString& proposedName, const QString& text) {
    if (const auto fileName = SQLFileDialog("Save File As", ReplacePathDelimiters(proposedName)).Save(parent)) {
        TOutputFile file(*fileName);
        file.Write(text.toStdString());
        // Reached only when the write before it raised nothing.
        file.Commit();
    }
}
