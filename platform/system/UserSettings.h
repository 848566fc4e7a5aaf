#pragma once

#include <optional>

#include <QString>

// The values under one key of the user's settings file. A key is a path such as "\Software\Company\Product\Section";
// the company and the product name the file.
class TUserSettings {
public:
    explicit TUserSettings(const QString& key);

    std::optional<QString> ReadString(const QString& name) const;
    // Raises when the settings file cannot be written.
    void WriteString(const QString& name, const QString& value) const;

private:
    QString company_;
    QString product_;
    QString section_;
};
