#include "ui/projects/AboutF.h"

#include <QLayout>

#include "framework/BaseAppConsts.h"
#include "framework/Texts.h"
#include "framework/widgets/BaseDM.h"
#include "framework/widgets/BaseDialogF.h"
#include "framework/widgets/LinkLabel.h"
#include "platform/widgets/HeaderPanel.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Layout.h"

namespace {

class TfmAbout : public TfmBaseDialog {
public:
    TfmAbout() : TfmBaseDialog(GetLocalizedTextFmt("sAboutFmt", "About %s", AppConsts().GetTitle())) {
        setObjectName("fmAbout");
        const TCompany& company = AppConsts().GetCompanyClass();
        MakeHeading(laAppName, 1.4);
        laCompanyHomePage->SetURL(company.GetHomePage());
        laCompanyHomePage->setToolTip("Click here if you want to know more about our products");
        laProductHomePage->SetURL(AppConsts().GetProductPage());
        laProductHomePage->setToolTip("Click here to download the latest version");
        const Form facts{{"Version:", laVersion},
                         {"Company Web Site:", laCompanyHomePage},
                         {"Product Home Page:", laProductHomePage}};
        Row{Column{imAppIcon, Stretch},
            Column{laAppName, facts.Spacing(6), Note(Format("Made by %s.", company.GetCompanyName()))}.Spacing(8)}
            .Spacing(18)
            .Margins(18, 18, 28, 16)
            .AttachTo(paDialog);
        aOK->setText("&OK");
        bCancel->hide();
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }

private:
    CONTROL(TImage, imAppIcon, TdmBase::AppIcon(), QSize(64, 64));
    CONTROL(QLabel, laAppName, AppConsts().GetTitle());
    CONTROL(QLabel, laVersion, GetVersionText());
    CONTROL(TLinkLabel, laCompanyHomePage);
    CONTROL(TLinkLabel, laProductHomePage);
};

}  // namespace

void ShowAboutBox() {
    TfmAbout().ShowModal();
}
