#include "ui/options/ExportTypeOptionsFm.h"

#include <algorithm>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "ui/options/ExcelExportPropsFm.h"
#include "ui/options/FormatSheets.h"
#include "ui/options/HtmlExportPropsFm.h"
#include "ui/options/OfficeExportPropsFm.h"
#include "ui/options/OraExportPropsFm.h"

TExportTypeOptionsFrame::TExportTypeOptionsFrame(QWidget* parent) : TBaseFrame(parent) {
    PrepareControls();
    Column{pcDataFormats}.Margins(0).AttachTo(this);
}

void TExportTypeOptionsFrame::LoadDefaults(TExportOptions& options) {
    for (const TPage& page : pages_)
        page.Sheet->LoadDefaults(options);
}

void TExportTypeOptionsFrame::SetExportType(TExportType type) {
    current_ = nullptr;
    for (int index = 0; index < std::ssize(pages_); ++index) {
        if (std::ranges::count(pages_[index].Types, type) > 0) {
            current_ = pages_[index].Sheet;
            pcDataFormats->setCurrentIndex(index);
        }
    }
    // A type of the table that PrepareControls gave no page would show another type's sheet and save nothing.
    if (!current_ && std::ranges::count(AllExportTypes(), type) > 0)
        throw Exception(Format("The export type \"%s\" has no options sheet.", GetExportTypeName(type)));
}

void TExportTypeOptionsFrame::SetDefaultFileName(const QString& basePath) {
    for (const TPage& page : pages_)
        page.Sheet->SetDefaultFileName(basePath);
}

bool TExportTypeOptionsFrame::ValidateOptions() {
    return !current_ || current_->ValidateOptions();
}

bool TExportTypeOptionsFrame::ValidateStoredOptions() {
    return !current_ || current_->ValidateStoredOptions();
}

void TExportTypeOptionsFrame::SaveToProject(TProjectInfo& project) const {
    if (current_)
        current_->SaveToProject(project);
}

void TExportTypeOptionsFrame::SaveToProjectOfItsType(TProjectInfo& project) const {
    const auto page =
        std::ranges::find_if(pages_, [&](const TPage& page) { return page.Sheet->Edits(project.ExportOptions.get()); });
    if (page != pages_.end())
        page->Sheet->SaveToProject(project);
}

void TExportTypeOptionsFrame::LoadFromProject(const TProjectInfo& project) {
    for (const TPage& page : pages_) {
        if (page.Sheet->Edits(project.ExportOptions.get()))
            page.Sheet->LoadFromProject(project);
    }
}

void TExportTypeOptionsFrame::PrepareControls() {
    using enum TExportType;
    AddPage("tsCSV", NewCSVSheet(), {CSV});
    AddPage("tsText", NewTextSheet(), {Text});
    AddPage("tsExcel", NewControl<TExcelExportProps>(this, "ExcelPropsFrame"), {Excel});
    AddPage("tsXML", NewXMLSheet(), {XML});
    AddPage("tsAccess", NewAccessSheet(), {Access});
    AddPage("tsDBF", NewDBFSheet(), {DBF});
    AddPage("tsRtf", NewRtfSheet(), {RTF, Word});
    AddPage("tsOfficeExport", NewControl<TOfficeExportPropsFrame>(this, "OfficeExportPropsFrm"),
            {ODT, ODS, DOCX, XLSX});
    AddPage("tsHtml", NewControl<THtmlExportPropsFrame>(this, "HtmlPropsFrame"), {HTML});
    AddPage("tsBlobToFile", NewBlobSheet(), {Blob});
    AddPage("tsMySQLDump", NewMySQLDumpSheet(), {MySQLDump});
    AddPage("tsOraExport", NewControl<TOraExportOptionsFrame>(this, "OraExportOptionsFrame"), {OraExport});
}

void TExportTypeOptionsFrame::AddPage(const char* name, TOptionsSheet* sheet, std::vector<TExportType> types) {
    auto* page = new QWidget;
    page->setObjectName(name);
    Scrolling(sheet).In(page);
    pcDataFormats->addWidget(page);
    pages_.push_back({sheet, std::move(types)});
}
