#pragma once

#include "ui/wizard/BaseExportAppConsts.h"

// The names and codes of this program.
class TOraExportAppConsts : public TBaseExportAppConsts {
public:
    QString GetProductName() const override { return "Zeva Rirore zoz Orazaz"; }
    QString GetTitle() const override { return "Tolvane Zeva Rirore zoz Orazaz"; }
    QString GetShortTitle() const override { return "Tolvane Data Export"; }
    QString GetConsoleExeName() const override { return "trallex_capp.exe"; }
    QString GetDBMSName() const override { return "Oracle"; }
    int GetAppCode() const override { return 100; }
};

// Comes before anything asks for AppConsts().
inline void UseOraExportAppConsts() {
    SetAppConsts(TAppEnumerator::RegisterAppConsts(std::make_unique<TOraExportAppConsts>()));
}
