#pragma once

#include <optional>

#include <QString>

// Names a settings file before what was found in it.
QString InSettingsFile(const QString& fileName, const QString& text);
// What is said of a settings file that cannot be taken: what is wrong with it, and that it is left as it is.
QString SettingsFileLeftAsItIs(const QString& fileName, const QString& fault);

// The values under one key of the user's settings file. A key is a path such as "\Software\Company\Product\Section";
// the company and the product name the file.
class TUserSettings {
public:
    explicit TUserSettings(const QString& key);

    QString FileName() const;
    // Both raise, naming the file, when it is there but cannot be read or is not one of settings; it is then never
    // written.
    std::optional<QString> ReadString(const QString& name) const;
    // Raises also when the file cannot be written. Every other line of the file, comments included, stays as it was.
    void WriteString(const QString& name, const QString& value) const;

private:
    QString company_;
    QString product_;
    QString section_;
};
