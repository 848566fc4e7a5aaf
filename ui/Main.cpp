// trallex [PROJECT.xml]: the export wizard.

#include <QApplication>

#include "framework/widgets/BaseDM.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "querybuilder/dialects/widgets/DialectForms.h"
#include "ui/wizard/OraExportAppConsts.h"
#include "ui/wizard/OraExportWizardF.h"

// The QApplication must exist before any widget does. dmBase is declared before the wizard and so
// outlives it, and mid(1) drops the program name from the arguments the wizard gets.
int main(int argc, char** argv) {
    StartEmbeddedSource();
    const QApplication application(argc, argv);
    RegisterDialectForms();
    UseOraExportAppConsts();
    const TdmBase dmBase;
    TfmOraExportWizard fmOraExportWizard(QApplication::arguments().mid(1));
    fmOraExportWizard.show();
    return QApplication::exec();
}
