/*
 * Builds the log-on page for an Oracle connection and carries its values into a TOraSqlDatabase.
 * Changes in the four fields go to PropertiesChange of the base frame, while CreateDatabase and
 * AssignToDatabase supply the database object and fill it.
 */
#include "ui/pages/OraConnectFm.h"

#include "framework/source/OraSqlDatabase.h"
#include "platform/db/oracle/NetServiceNames.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"

void TNetServiceBox::showPopup() {
    Guarded([this] {
        const QStringList names = ReadNetServiceNames();
        const QString typed = Text();
        // Emptying and refilling the box would otherwise signal a change of name and run
        // PropertiesChange, although the typed text is put back at the end.
        const QSignalBlocker noChange(this);
        clear();
        addItems(names);
        SetText(typed);
    });
    QComboBox::showPopup();
}

TOraConnectFrame::TOraConnectFrame(QWidget* parent) : TBaseConnectFrame(parent) {
    Form{{"&Database", cbDatabase},
         {"&User name", edLogin},
         {"Pa&ssword", edPassword},
         {"&Connect as", Row{cbConnectAs, Stretch}},
         {"", Row{bOLEDBTestConnection, Stretch}}}
        .Spacing(10)
        .In(this);
    edPassword->setEchoMode(QLineEdit::Password);
    cbConnectAs->setMinimumWidth(bOLEDBTestConnection->sizeHint().width());
    for (QComboBox* box : std::initializer_list<QComboBox*>{cbDatabase, cbConnectAs})
        WhenChanged(box, [this] { PropertiesChange(); });
    for (QLineEdit* edit : {edLogin, edPassword})
        WhenChanged(edit, [this] { PropertiesChange(); });
}

bool TOraConnectFrame::SupportsField(TConnectField field) const {
    using enum TConnectField;
    return field == DBName || field == Login || field == Password || field == ConnectAs;
}

std::unique_ptr<TCoreDatabase> TOraConnectFrame::CreateDatabase() const {
    return std::make_unique<TOraSqlDatabase>();
}

void TOraConnectFrame::AssignToDatabase(TCoreDatabase& database) const {
    TBaseConnectFrame::AssignToDatabase(database);
    // A database of another class gets the base frame's settings and nothing more, since the name
    // and the log-on mode are set through TOraSqlDatabase.
    if (auto* oracle = dynamic_cast<TOraSqlDatabase*>(&database)) {
        oracle->SetDatabaseName(GetDBName());
        oracle->ConnectAs = TConnectAsUserHelper::StrToConnectAs(GetConnectAs());
    }
}
