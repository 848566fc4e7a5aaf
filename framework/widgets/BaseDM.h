#pragma once

#include <QIcon>

// Indexes of TdmBase::ObjectImage.
constexpr int kImageTable = 0;
constexpr int kImageField = 1;
constexpr int kImageTables = 4;
constexpr int kImageView = 9;
constexpr int kImageViews = 10;
constexpr int kImageQuery = 11;
constexpr int kImageQueries = 12;
constexpr int kImageDatabase = 13;
constexpr int kImageSchema = 14;

enum class TMenuImage { Open, Save, Execute, DesignView, SqlView, Help, About, Preferences };

// What all windows share: the application's title, icon and look, and the images.
class TdmBase {
public:
    // Made once, before the first window.
    TdmBase();

    // No image for another index.
    static QIcon ObjectImage(int index);
    // The names of the same drawings, by index; empty where there is none.
    static QStringList ObjectImageNames();
    static QIcon MenuImage(TMenuImage image);
    static QIcon AppIcon();
    // The picture beside the wizard's pages, on a clear ground.
    static QIcon WizardLogo();
    static constexpr QSize kWizardLogoSize{176, 300};
};
