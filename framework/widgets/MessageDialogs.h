#pragma once

#include <functional>
#include <initializer_list>
#include <optional>

#include <QString>

// The program's modal messages. Their texts are plain, never markup.

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// A button, and the result of clicking it.
enum class TModalResult { mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
using TMsgDlgButtons = std::initializer_list<TModalResult>;

// Enter answers Yes or OK; Escape answers Cancel or, without that button, No.
TModalResult MessageDlgEx(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons);
// With a check box (cbCheck) under the text, which starts as "checked" and leaves its state there.
TModalResult MessageCheckDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, bool& checked,
                             const QString& checkCaption);

void ShowInformation(const QString& text);
void ShowWarning(const QString& text);
void ShowError(const QString& text);
// True only for Yes.
bool ConfirmYesNo(const QString& text);
bool WarningYesNo(const QString& text);

// The text of the dialog's edit (edValue); nothing when it was cancelled. While refusal gives a reason against the
// text, OK shows that as an error and the dialog stays open with the text as it was typed.
std::optional<QString> InputQueryDlg(const QString& caption, const QString& prompt, const QString& value,
                                     const std::function<std::optional<QString>(const QString&)>& refusal = {});
